#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "remote/ClockStatus.h"
#include "remote/RemoteControl.h"
#include "remote/web/WebServer.h"

namespace {

// The server with short limits on a free port of the loopback, and its clients in this same thread:
// they never block, so the server gets its turns between them.
class WebServerTest : public TAppFixture {
 protected:
  // Small enough to reach in a test: 4 connections, 3 live pages, 4096-byte requests and a 400 ms
  // deadline for a whole request.
  static constexpr TWebServer::TLimits kLimits{
      /*MaxConnections=*/4,         /*MaxPages=*/3,   /*MaxRequestBytes=*/4096,
      /*RequestTimeoutMs=*/400,     /*BeatMs=*/30000,
      /*MaxPageBacklogBytes=*/65536};

  // The control works on the fixture's model, operations and hot keys, with a callback that does
  // nothing.
  WebServerTest() : FControl(Model(), Operations(), App().HotKeys(), [] {}) {}

  // Port 0 lets the system pick a free port, which Port() reports. Problems in a given allow list
  // are not checked.
  void StartServer(const QByteArray& Token, const char* Allow = nullptr) {
    TWebSettings settings;
    settings.Listener.Port = 0;  // any free port
    settings.Listener.Allow = {{QHostAddress(QHostAddress::LocalHost), 32}};
    if (Allow != nullptr) {
      QStringList problems;
      settings.Listener.Allow = ParseAllowList(QString::fromLatin1(Allow), problems);
    }
    settings.Token = Token;
    FServer = std::make_unique<TWebServer>(Model(), FControl, settings, kLimits);
    QString error;
    ASSERT_TRUE(FServer->Listen(error)) << error.toStdString();
  }

  std::unique_ptr<QTcpSocket> Connect() {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, FServer->Port());
    // Waits up to 5 s for the connection while running events, so the server can accept it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QTcpSocket::ConnectedState; }, 5000));
    return socket;
  }

  struct TResponse {
    int Status = 0;  // 0: closed without an answer
    QByteArray Head;
    QByteArray Body;
  };
  // Reads one response, or until the server closes the connection.
  static TResponse ReadResponse(QTcpSocket& Socket, int TimeoutMs = 5000) {
    QByteArray bytes;
    TResponse response;
    (void)QTest::qWaitFor(
        [&] {
          bytes += Socket.readAll();
          const qsizetype end = bytes.indexOf("\r\n\r\n");
          if (end >= 0) {
            response.Head = bytes.left(end);
            const qsizetype at = response.Head.toLower().indexOf("content-length: ");
            const int length = at < 0 ? 0 : response.Head.mid(at + 16).split('\r').first().toInt();
            // end + 4 skips the "\r\n\r\n" that closes the head.
            if (bytes.size() >= end + 4 + length) {
              response.Body = bytes.mid(end + 4, length);
              return true;
            }
          }
          return Socket.state() == QTcpSocket::UnconnectedState;
        },
        TimeoutMs);
    if (!response.Head.isEmpty()) {
      response.Status = response.Head.split(' ').value(1).toInt();
    }
    return response;
  }
  // Each exchange uses a fresh connection, which closes when the socket goes at the end of the
  // call.
  TResponse Exchange(const QByteArray& Request) {
    const std::unique_ptr<QTcpSocket> socket = Connect();
    socket->write(Request);
    return ReadResponse(*socket);
  }
  // The Authorization header is added only when given, and Content-Length is always the body's
  // size.
  TResponse Post(const QByteArray& Body, const QByteArray& Authorization = {}) {
    QByteArray request =
        "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!Authorization.isEmpty()) {
      request += "Authorization: " + Authorization + "\r\n";
    }
    return Exchange(request + "Content-Length: " + QByteArray::number(Body.size()) + "\r\n\r\n" + Body);
  }
  static QJsonObject Json(const TResponse& Response) {
    return QJsonDocument::fromJson(Response.Body).object();
  }

  // A live page's connection, and the messages it has received.
  struct TPage {
    std::unique_ptr<QWebSocket> Socket = std::make_unique<QWebSocket>();
    std::vector<QJsonObject> Messages;
  };
  // The origin given is sent in the WebSocket handshake. Each text message is parsed and stored,
  // and the handler keeps the raw TPage pointer, which stays valid because the page owns the
  // socket the connection is bound to.
  std::unique_ptr<TPage> OpenPage(const QString& Origin) {
    auto page = std::make_unique<TPage>();
    page->Socket = std::make_unique<QWebSocket>(Origin);
    QObject::connect(page->Socket.get(), &QWebSocket::textMessageReceived, page->Socket.get(),
                     [page = page.get()](const QString& Text) {
                       page->Messages.push_back(QJsonDocument::fromJson(Text.toUtf8()).object());
                     });
    page->Socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(FServer->Port())));
    return page;
  }
  QString SameOrigin() const { return QStringLiteral("http://127.0.0.1:%1").arg(FServer->Port()); }

  // Declared before FServer, so the server, built with a reference to it, is destroyed first.
  TRemoteControl FControl;
  std::unique_ptr<TWebServer> FServer;
};

TEST_F(WebServerTest, StatusHasTheKeysOfSendStatusWithJsonTypes) {
  StartServer({});
  SetTimer(65000);
  const TResponse response = Exchange("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  ASSERT_EQ(response.Status, 200) << response.Head.toStdString();
  EXPECT_TRUE(response.Head.contains("Content-Type: application/json"));
  const QJsonObject status = Json(response);
  QStringList keys;
  // The keys before '=' in StatusLines must be exactly the JSON keys. 65000 ms shows as
  // "00:01:05.0".
  for (const QString& line : StatusLines(ClockStatus(Model()))) {
    keys << line.section(u'=', 0, 0);
  }
  QStringList got = status.keys();
  keys.sort();
  got.sort();
  EXPECT_EQ(got, keys);
  EXPECT_TRUE(status.value(QStringLiteral("running")).isBool());
  EXPECT_EQ(status.value(QStringLiteral("timer_ms")).toInteger(), 65000);
  EXPECT_EQ(status.value(QStringLiteral("timer")).toString(), QStringLiteral("00:01:05.0"));
}

TEST_F(WebServerTest, PathsAndMethods) {
  StartServer({});
  struct TCase {
    const char* Request;
    int Status;
  };
  // A known path with the wrong method gives 405, an unknown path 404, and the live path without a
  // WebSocket upgrade 404.
  const TCase cases[] = {
      {"GET / HTTP/1.1\r\n", 200},
      {"GET /stage.js HTTP/1.1\r\n", 200},
      {"GET /stage.css HTTP/1.1\r\n", 200},
      {"GET /?view=timer HTTP/1.1\r\n", 200},
      {"GET /nothing HTTP/1.1\r\n", 404},
      {"GET /api/command HTTP/1.1\r\n", 405},
      {"POST /api/status HTTP/1.1\r\nContent-Length: 0\r\n", 405},
      {"DELETE / HTTP/1.1\r\n", 405},
      {"GET /api/live HTTP/1.1\r\n", 404},  // the live pages' path without a WebSocket
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Exchange(QByteArray(c.Request) + "Host: 127.0.0.1\r\n\r\n").Status, c.Status) << c.Request;
  }
  const TResponse page = Exchange("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(page.Body.contains("stage.js"));
  EXPECT_TRUE(page.Head.contains("Content-Security-Policy: default-src 'none'"));
}

TEST_F(WebServerTest, WithoutATokenCommandsAreRefused) {
  // With no token configured, a command with any bearer is 403 rather than 401, and the mode stays
  // Clock.
  StartServer({});
  const TResponse response = Post(R"({"command": "timer"})", "Bearer anything");
  EXPECT_EQ(response.Status, 403);
  EXPECT_FALSE(Json(response).value(QStringLiteral("ok")).toBool(true));
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);
}

TEST_F(WebServerTest, CommandsNeedTheTokenAndRunTheCommandTable) {
  StartServer("tok-123");
  // A missing header or a wrong token is 401 with a Bearer challenge, and the body never echoes
  // the token.
  EXPECT_EQ(Post(R"({"command": "timer"})").Status, 401);
  const TResponse wrong = Post(R"({"command": "timer"})", "Bearer tok-124");
  EXPECT_EQ(wrong.Status, 401);
  EXPECT_TRUE(wrong.Head.contains("WWW-Authenticate: Bearer"));
  EXPECT_FALSE(wrong.Body.contains("tok-12")) << "the token is never echoed";
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);

  const TResponse ok = Post(R"({"command": "timer"})", "Bearer tok-123");
  EXPECT_EQ(ok.Status, 200);
  EXPECT_TRUE(Json(ok).value(QStringLiteral("ok")).toBool());
  EXPECT_EQ(Model().Mode(), TClockMode::Timer);
  EXPECT_EQ(Post(R"({"command": "timer-set", "argument": "00:05:00"})", "Bearer tok-123").Status, 200);
  EXPECT_EQ(Model().TimerMs(), 300000);

  // Each refused body is answered 400 with an error text, and the model stays as it was: still
  // 300000 ms and not running, so the smuggled start never ran.
  for (const char* body :
       {R"({"command": "timer-set", "argument": "00:05:00 start"})", R"({"command": "launch"})",
        R"({"command": "timer-set", "argument": "5 minutes"})", "not json"}) {
    const TResponse refused = Post(body, "Bearer tok-123");
    EXPECT_EQ(refused.Status, 400) << body;
    EXPECT_FALSE(Json(refused).value(QStringLiteral("error")).toString().isEmpty()) << body;
  }
  EXPECT_FALSE(Model().Running());
  EXPECT_EQ(Model().TimerMs(), 300000);
}

TEST_F(WebServerTest, ARequestTooLargeIsAnswered413AndClosed) {
  StartServer("tok");
  // 20000 bytes, well past the 4096-byte limit, so the server answers before the body is read
  // whole.
  const QByteArray body(20000, 'x');
  const std::unique_ptr<QTcpSocket> socket = Connect();
  socket->write(
      "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer tok\r\nContent-Length: " +
      QByteArray::number(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(ReadResponse(*socket).Status, 413);
  EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QTcpSocket::UnconnectedState; }, 5000));
  // So is a head that never ends.
  const std::unique_ptr<QTcpSocket> endless = Connect();
  // A head of over 8000 bytes with no blank line passes the limit too.
  endless->write("GET / HTTP/1.1\r\n" + QByteArray(8000, 'a') + ": b\r\n");
  EXPECT_EQ(ReadResponse(*endless).Status, 413);
}

TEST_F(WebServerTest, ARequestThatDoesNotComeWholeInTimeIsClosed) {
  StartServer({});
  // The trickling connection sends only a request line, the idle one nothing. Both must be gone
  // after the 400 ms deadline: the first with a 408, the second closed.
  const std::unique_ptr<QTcpSocket> trickle = Connect();
  const std::unique_ptr<QTcpSocket> idle = Connect();
  trickle->write("GET /api/status HTTP/1.1\r\n");
  // While one trickles, another is answered.
  EXPECT_EQ(Exchange("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").Status, 200);
  EXPECT_EQ(ReadResponse(*trickle).Status, 408);
  EXPECT_TRUE(QTest::qWaitFor([&] { return idle->state() == QTcpSocket::UnconnectedState; }, 5000));
  // Once both are closed, the server counts no open connections.
  EXPECT_EQ(FServer->OpenConnections(), 0);
}

TEST_F(WebServerTest, ANewConnectionPastTheCapClosesTheOldest) {
  StartServer({});
  std::vector<std::unique_ptr<QTcpSocket>> idle;
  // Filling all four slots, then opening a fifth: the fifth is still answered, and the first one
  // opened is closed.
  for (int i = 0; i < kLimits.MaxConnections; ++i) {
    idle.push_back(Connect());
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return FServer->OpenConnections() == kLimits.MaxConnections; }, 5000));
  EXPECT_EQ(Exchange("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").Status, 200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return idle.front()->state() == QTcpSocket::UnconnectedState; }, 5000));
  EXPECT_LE(FServer->OpenConnections(), kLimits.MaxConnections);
}

TEST_F(WebServerTest, ConnectionsFromOutsideTheAllowListGetNoAnswer) {
  StartServer({}, "10.0.0.0/8");
  const TResponse response = Exchange("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(response.Status, 0);
  EXPECT_TRUE(response.Head.isEmpty());
}

TEST_F(WebServerTest, ALivePageHearsChangesButNotTheTimersSteps) {
  StartServer({});
  const std::unique_ptr<TPage> page = OpenPage(SameOrigin());
  // The first message on opening is the current state, with now_ms within 5 s of the test's own
  // clock.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->Messages.size() == 1; }, 5000));
  const QJsonObject hello = page->Messages.front();
  EXPECT_EQ(hello.value(QStringLiteral("status")).toObject().value(QStringLiteral("mode")).toString(),
            QStringLiteral("clock"));
  EXPECT_NEAR(static_cast<double>(hello.value(QStringLiteral("now_ms")).toInteger()),
              static_cast<double>(QDateTime::currentMSecsSinceEpoch()), 5000.0);
  EXPECT_EQ(FServer->Pages(), 1);

  Model().SetMode(TClockMode::Timer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->Messages.size() == 2; }, 5000));
  EXPECT_EQ(page->Messages.back()
                .value(QStringLiteral("status"))
                .toObject()
                .value(QStringLiteral("mode"))
                .toString(),
            QStringLiteral("timer"));

  // The stopwatch's steps, driven here faster than real time, go where the page counts them: nothing is
  // sent until they stray.
  Model().SetRunning(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->Messages.size() == 3; }, 5000));
  // Twenty one-step moves of the running timer match what the page counts, so none of them is
  // sent.
  for (int i = 0; i < 20; ++i) {
    Model().StepTimer(1);
    QTest::qWait(1);
  }
  // Gives the server time to send anything it would before the count is checked.
  QTest::qWait(100);
  EXPECT_EQ(page->Messages.size(), 3u);
  Model().SetRunning(false);
  // Stopping is sent, with timer_ms equal to the model's value at that point.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->Messages.size() == 4; }, 5000));
  EXPECT_EQ(page->Messages.back()
                .value(QStringLiteral("status"))
                .toObject()
                .value(QStringLiteral("timer_ms"))
                .toInteger(),
            Model().TimerMs());

  page->Socket->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return FServer->Pages() == 0; }, 5000));
}

TEST_F(WebServerTest, LivePagesFromElsewhereOrPastTheCapAreRefused) {
  StartServer({});
  // A page whose origin is not the server's own is closed without a message.
  const std::unique_ptr<TPage> foreign = OpenPage(QStringLiteral("http://evil.example"));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return foreign->Socket->state() == QAbstractSocket::UnconnectedState; }, 5000));
  EXPECT_TRUE(foreign->Messages.empty());

  std::vector<std::unique_ptr<TPage>> pages;
  // Three pages fill the cap; a fourth is closed without a message and the count stays at three.
  for (int i = 0; i < kLimits.MaxPages; ++i) {
    pages.push_back(OpenPage(SameOrigin()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.back()->Messages.size() == 1; }, 5000));
  }
  const std::unique_ptr<TPage> tooMany = OpenPage(SameOrigin());
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return tooMany->Socket->state() == QAbstractSocket::UnconnectedState; }, 5000));
  EXPECT_TRUE(tooMany->Messages.empty());
  EXPECT_EQ(FServer->Pages(), kLimits.MaxPages);
  // Live pages are not HTTP connections: requests are still answered.
  EXPECT_EQ(Exchange("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").Status, 200);
}

}  // namespace
