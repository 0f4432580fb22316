#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteServer.h"

namespace {

// The server with short limits on a socket of its own, and clients in this same thread: they never
// block, so the server gets its turns between them.
class RemoteServerTest : public TAppFixture {
 protected:
  RemoteServerTest()
      : FControl(Model(), Operations(), App().HotKeys(), [this] { App().Raise(); }),
        FServer(FControl, {3, 300, 5000}),
        FName(FDirectory.filePath("clock.socket")) {
    QString error;
    EXPECT_TRUE(FServer.Listen(FName, error)) << error.toStdString();
  }

  std::unique_ptr<QLocalSocket> Connect() {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(FName);
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QLocalSocket::ConnectedState; }, 5000));
    return socket;
  }
  // What the server says before it closes the connection (empty when it closed without a word).
  static QByteArray AnswerOf(QLocalSocket& Socket) {
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
          answer += Socket.readAll();
          return Socket.state() == QLocalSocket::UnconnectedState;
        },
        5000);
    return answer + Socket.readAll();
  }
  QByteArray Exchange(const QByteArray& Bytes) {
    const std::unique_ptr<QLocalSocket> socket = Connect();
    socket->write(Bytes);
    return AnswerOf(*socket);
  }

  TRemoteControl FControl;
  TRemoteServer FServer;
  QTemporaryDir FDirectory;
  QString FName;
};

struct TExchange {
  const char* Name;
  QByteArray Request;
  QByteArray AnswerStart;
};

TEST_F(RemoteServerTest, EachRequestGetsOneAnswerLineGoodOrBad) {
  const TExchange cases[] = {
      {"good", "timer\n", "ok\n"},
      {"good with CR LF", "status\r\n", "ok\tmode=timer\t"},
      {"only the first line counts", "clock\nbogus\n", "ok\n"},
      {"unknown", "bogus\n", "error\tunknown command 'bogus'"},
      {"empty line", "\n", "error\tno command given"},
      {"longest", QByteArray("status") + QByteArray(1018, ' ') + '\n', "ok\tmode=clock\t"},
      {"one byte too long", QByteArray("status") + QByteArray(1019, ' ') + '\n',
       "error\trequest longer than 1024"},
      {"long without end", QByteArray(5000, 'x'), "error\trequest longer than 1024"},
      {"long with end", QByteArray(5000, 'x') + '\n', "error\trequest longer than 1024"},
      {"not UTF-8", "key f\xff\xfe\n", "error\tthe request is no UTF-8 text"},
      {"a NUL", QByteArray("status\0\n", 8), "error\tthe request is no UTF-8 text"},
      {"half a line, then silence", "stat", "error\tno whole request line in time"},
      {"after all that", "status\n", "ok\tmode=clock\t"},
  };
  for (const TExchange& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray answer = Exchange(c.Request);
    EXPECT_TRUE(answer.startsWith(c.AnswerStart)) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith('\n'));
    EXPECT_EQ(answer.count('\n'), 1);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return FServer.OpenConnections() == 0; }, 5000));
}

TEST_F(RemoteServerTest, TheClockTicksOnWhileAClientSitsOnHalfALine) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StartKey");
  const std::unique_ptr<QLocalSocket> idle = Connect();
  idle->write("sta");
  const int64_t before = Model().TimerMs();
  // Meanwhile the timer ticks and other clients are answered.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Model().TimerMs() >= before + 200; }, 5000));
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\t"));
  EXPECT_TRUE(AnswerOf(*idle).startsWith("error\tno whole request line in time"));
}

TEST_F(RemoteServerTest, AFloodOfConnectionsIsTurnedAwayAndTheNextRequestAnswered) {
  // A server of its own whose clients have long enough to bring their lines while the flood comes in.
  TRemoteServer server(FControl, {3, 3000, 5000});
  QString error;
  FName = FDirectory.filePath("flood.socket");
  ASSERT_TRUE(server.Listen(FName, error)) << error.toStdString();
  std::vector<std::unique_ptr<QLocalSocket>> flood;
  for (int i = 0; i < 20; ++i) {
    flood.push_back(Connect());
  }
  int busy = 0;
  int timedOut = 0;
  for (const auto& socket : flood) {
    const QByteArray answer = AnswerOf(*socket);
    busy += answer.startsWith("error\tbusy") ? 1 : 0;
    timedOut += answer.startsWith("error\tno whole request line") ? 1 : 0;
  }
  EXPECT_EQ(timedOut, 3);  // the cap's worth waited for their lines, the rest were turned away
  EXPECT_EQ(busy, 17);
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }, 5000));
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\t"));
}

TEST_F(RemoteServerTest, AClientThatLeavesBeforeItsAnswerCostsNothing) {
  {
    const std::unique_ptr<QLocalSocket> socket = Connect();
    socket->write("key f2\n");
    socket->flush();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Model().Mode() == TClockMode::Timer; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return FServer.OpenConnections() == 0; }, 5000));
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\tmode=timer"));
}

TEST_F(RemoteServerTest, ASocketLeftBehindIsReplacedAndOnlyTheUserMayOpenIt) {
  TRemoteServer second(FControl);
  QString error;
  // What a clock that ended leaves: the path exists, nothing listens.
  const QString stale = FDirectory.filePath("stale.socket");
  {
    QLocalServer gone;
    ASSERT_TRUE(gone.listen(stale));
    gone.close();
    QFile(stale).open(QIODevice::WriteOnly);
  }
  EXPECT_TRUE(second.Listen(stale, error)) << error.toStdString();
  EXPECT_EQ(QFileInfo(stale).permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

}  // namespace
