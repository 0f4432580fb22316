#include "remote/web/WebServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "core/ClockModel.h"
#include "core/StandardError.h"
#include "remote/ClockStatus.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"
#include "remote/web/WebCommand.h"
#include "remote/web/WebStatus.h"

using TStatus = QHttpServerResponder::StatusCode;

namespace {

const QString kLivePath = QStringLiteral("/api/live");

// The page's files, from the program's resources.
struct TPageFile {
  const char* Path;
  const char* Resource;
  const char* Type;
};
constexpr TPageFile kPageFiles[] = {
    {"/", ":/stage/index.html", "text/html; charset=utf-8"},
    {"/stage.css", ":/stage/stage.css", "text/css; charset=utf-8"},
    {"/stage.js", ":/stage/stage.js", "text/javascript; charset=utf-8"},
    {"/favicon.svg", ":/stage/favicon.svg", "image/svg+xml"},
};

// The page loads nothing but its own files and talks only to this clock.
const QByteArray kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

QByteArray ReadResource(const char* Name) {
  QFile file(QString::fromLatin1(Name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteJson(QHttpServerResponder& Responder, const QJsonObject& Object, TStatus Status) {
  Responder.write(QJsonDocument(Object).toJson(QJsonDocument::Compact),
                  {{"Content-Type", "application/json"},
                   {"Cache-Control", "no-store"},
                   {"X-Content-Type-Options", "nosniff"}},
                  Status);
}

QJsonObject Refusal(const QString& Error) {
  return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), Error}};
}

// A response written before the request could be read (too large, too slow), then the connection is
// closed.
void Abandon(QTcpSocket* Socket, const QByteArray& StatusLine) {
  QObject::disconnect(Socket, &QIODevice::readyRead, nullptr, nullptr);  // no more parsing
  Socket->write("HTTP/1.1 " + StatusLine + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  Socket->disconnectFromHost();
}

// A browser names the page's origin; a live page must come from this clock, as the browser reached it.
bool SameOrigin(const QByteArray& Origin, const QByteArray& Host) {
  if (Origin.isEmpty()) {
    return true;  // no browser: the allow-list alone decides
  }
  const QUrl origin(QString::fromLatin1(Origin));
  const QUrl host(QStringLiteral("http://") + QString::fromLatin1(Host));
  return origin.isValid() && host.isValid() && origin.host().compare(host.host(), Qt::CaseInsensitive) == 0 &&
         origin.port(80) == host.port(80);
}

bool AsksForWebSocket(const QHttpServerRequest& Request) {
  return Request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

// The listening socket: connections from outside the allow-list, or past the cap, never reach the
// HTTP server.
class TWebListener final : public QTcpServer {
 public:
  explicit TWebListener(std::function<bool(QTcpSocket*)> Admit) : FAdmit(std::move(Admit)) {}

 protected:
  void incomingConnection(qintptr Handle) override {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(Handle) || !FAdmit(socket)) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    addPendingConnection(socket);
  }

 private:
  std::function<bool(QTcpSocket*)> FAdmit;
};

}  // namespace

// What the server keeps of one HTTP connection, a child of its socket: the bytes of the request so far
// and the time it has left to bring the rest.
class TWebServer::TConnection final : public QObject {
 public:
  explicit TConnection(QTcpSocket* Socket) : QObject(Socket) {}
  QTcpSocket* Socket() const { return static_cast<QTcpSocket*>(parent()); }

  qint64 Received = 0;
  bool Upgraded = false;  // handed over to the WebSocket server
  QTimer Deadline;
};

TWebServer::TWebServer(TClockModel& Model, TRemoteControl& Control, TWebSettings Settings)
    : TWebServer(Model, Control, std::move(Settings), TLimits{}) {
}

TWebServer::TWebServer(TClockModel& Model, TRemoteControl& Control, TWebSettings Settings, TLimits Limits)
    : FModel(Model), FControl(Control), FSettings(std::move(Settings)), FLimits(Limits) {
  FSteady.start();
  FBeat.setInterval(FLimits.BeatMs);
  connect(&FBeat, &QTimer::timeout, this, &TWebServer::Beat);
  connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &TWebServer::AcceptPages);
  connect(&FModel, &TClockModel::Changed, this, &TWebServer::SchedulePush);
}

TWebServer::~TWebServer() {
  for (const TPage& page : FPages) {
    page.Socket->disconnect(this);
  }
}

bool TWebServer::Listen(QString& Error) {
  auto listener = std::make_unique<TWebListener>([this](QTcpSocket* Socket) { return Admit(Socket); });
  if (!listener->listen(FSettings.Listener.Listen, FSettings.Listener.Port)) {
    Error = QStringLiteral("%1 port %2: %3")
                .arg(FSettings.Listener.Listen.toString())
                .arg(FSettings.Listener.Port)
                .arg(listener->errorString());
    return false;
  }
  bind(listener.release());  // the HTTP server owns it from here
  return true;
}

quint16 TWebServer::Port() const {
  const QList<QTcpServer*> listeners = servers();
  return listeners.isEmpty() ? 0 : listeners.first()->serverPort();
}

void TWebServer::PruneConnections() {
  std::erase_if(FConnections, [](const QPointer<TConnection>& Connection) {
    return Connection.isNull() || Connection->Upgraded;
  });
}

int TWebServer::OpenConnections() {
  PruneConnections();
  return static_cast<int>(FConnections.size());
}

bool TWebServer::Admit(QTcpSocket* Socket) {
  if (!FSettings.Listener.Allows(Socket->peerAddress())) {
    return false;
  }
  PruneConnections();
  if (static_cast<int>(FConnections.size()) >= FLimits.MaxConnections) {
    // The oldest is the one most likely idle or trickling; a page that works reconnects at once.
    const QPointer<TConnection> oldest = FConnections.front();
    FConnections.erase(FConnections.begin());
    oldest->Socket()->abort();
  }
  // Bytes the request may not hold are never read into memory.
  Socket->setReadBufferSize(FLimits.MaxRequestBytes + 4096);
  auto* connection = new TConnection(Socket);
  FConnections.emplace_back(connection);
  connection->Deadline.setSingleShot(true);
  connect(&connection->Deadline, &QTimer::timeout, connection, [connection] {
    if (connection->Received > 0) {
      Abandon(connection->Socket(), "408 Request Timeout");
    } else {
      connection->Socket()->disconnectFromHost();
    }
  });
  connection->Deadline.start(FLimits.RequestTimeoutMs);
  // Connected before the HTTP server's own reading, so it counts the bytes first.
  connect(Socket, &QIODevice::readyRead, connection, [this, connection] {
    if (connection->Upgraded) {
      return;
    }
    connection->Received += connection->Socket()->bytesAvailable();
    if (connection->Received > FLimits.MaxRequestBytes) {
      connection->Deadline.stop();
      Abandon(connection->Socket(), "413 Payload Too Large");
    }
  });
  return true;
}

bool TWebServer::handleRequest(const QHttpServerRequest& Request, QTcpSocket* Socket) {
  for (const QPointer<TConnection>& connection : FConnections) {
    if (!connection.isNull() && connection->Socket() == Socket) {
      connection->Received = 0;
      connection->Deadline.start(FLimits.RequestTimeoutMs);  // the next request, or the idle time
    }
  }
  const QString path = Request.url().path();
  if (AsksForWebSocket(Request)) {
    // The HTTP server hands the connection to its WebSocket server when this says yes; otherwise the
    // missing handler answers.
    if (LivePageRefusal(Request)) {
      return false;
    }
    for (const QPointer<TConnection>& connection : FConnections) {
      if (!connection.isNull() && connection->Socket() == Socket) {
        connection->Upgraded = true;
        connection->Deadline.stop();
      }
    }
    return true;
  }
  const bool get = Request.method() == QHttpServerRequest::Method::Get;
  QHttpServerResponder responder = makeResponder(Request, Socket);
  for (const TPageFile& file : kPageFiles) {
    if (path == QLatin1String(file.Path)) {
      if (!get) {
        responder.write(QByteArray(), {{"Allow", "GET"}}, TStatus::MethodNotAllowed);
        return true;
      }
      responder.write(ReadResource(file.Resource),
                      {{"Content-Type", file.Type},
                       {"Cache-Control", "no-cache"},
                       {"Content-Security-Policy", kPagePolicy},
                       {"X-Content-Type-Options", "nosniff"},
                       {"Referrer-Policy", "no-referrer"}},
                      TStatus::Ok);
      return true;
    }
  }
  if (path == u"/api/status") {
    if (!get) {
      responder.write(QByteArray(), {{"Allow", "GET"}}, TStatus::MethodNotAllowed);
      return true;
    }
    WriteJson(responder, StatusJson(ClockStatus(FModel)), TStatus::Ok);
    return true;
  }
  if (path == u"/api/command") {
    if (Request.method() != QHttpServerRequest::Method::Post) {
      responder.write(QByteArray(), {{"Allow", "POST"}}, TStatus::MethodNotAllowed);
      return true;
    }
    Command(Request, Socket);
    return true;
  }
  return false;
}

void TWebServer::missingHandler(const QHttpServerRequest& Request, QTcpSocket* Socket) {
  QHttpServerResponder responder = makeResponder(Request, Socket);
  if (AsksForWebSocket(Request)) {
    if (const std::optional<TStatus> refusal = LivePageRefusal(Request);
        refusal && *refusal != TStatus::NotFound) {
      WriteJson(responder,
                Refusal(*refusal == TStatus::Forbidden ? QStringLiteral("the page comes from elsewhere")
                                                       : QStringLiteral("too many live pages")),
                *refusal);
      return;
    }
  }
  WriteJson(responder, Refusal(QStringLiteral("no such page")), TStatus::NotFound);
}

std::optional<QHttpServerResponder::StatusCode> TWebServer::LivePageRefusal(
    const QHttpServerRequest& Request) const {
  if (Request.url().path() != kLivePath) {
    return TStatus::NotFound;
  }
  if (!SameOrigin(Request.value("origin"), Request.value("host"))) {
    return TStatus::Forbidden;
  }
  if (Pages() >= FLimits.MaxPages) {
    return TStatus::ServiceUnavailable;
  }
  return std::nullopt;
}

void TWebServer::Command(const QHttpServerRequest& Request, QTcpSocket* Socket) {
  auto responder = std::make_shared<QHttpServerResponder>(makeResponder(Request, Socket));
  if (FSettings.Token.isEmpty()) {
    WriteJson(*responder, Refusal(QStringLiteral("commands are off: the settings give no Token")),
              TStatus::Forbidden);
    return;
  }
  if (!BearerMatches(Request.value("authorization"), FSettings.Token)) {
    responder->write(
        QJsonDocument(Refusal(QStringLiteral("a valid Bearer token is needed")))
            .toJson(QJsonDocument::Compact),
        {{"Content-Type", "application/json"}, {"WWW-Authenticate", "Bearer"}, {"Cache-Control", "no-store"}},
        TStatus::Unauthorized);
    return;
  }
  const TWebCommandLine line = WebCommandLine(Request.body());
  if (!line.Line) {
    WriteJson(*responder, Refusal(line.Error), TStatus::BadRequest);
    return;
  }
  const TRemoteParse parsed = ParseRemoteCommand(*line.Line);
  if (!parsed.Command) {
    WriteJson(*responder, Refusal(parsed.Error), TStatus::BadRequest);
    return;
  }
  // Run from the event loop, not from inside the HTTP server's reading: a command that opens a tool
  // runs the tool's modal loop, and answers once the tool is shown.
  QMetaObject::invokeMethod(
      this,
      [this, command = *parsed.Command, responder, socket = QPointer<QTcpSocket>(Socket)] {
        FControl.Run(command, [responder, socket](const QByteArray& Answer) {
          if (socket.isNull() || socket->state() != QAbstractSocket::ConnectedState) {
            return;  // the client has gone
          }
          const std::optional<TRemoteAnswer> answer = ParseRemoteAnswer(Answer);
          if (!answer || !answer->Ok) {
            WriteJson(*responder, Refusal(answer ? answer->Fields.join(u' ') : QStringLiteral("no answer")),
                      TStatus::Conflict);
            return;
          }
          QJsonObject reply{{QStringLiteral("ok"), true}};
          if (!answer->Fields.isEmpty()) {
            reply.insert(QStringLiteral("answer"), QJsonArray::fromStringList(answer->Fields));
          }
          WriteJson(*responder, reply, TStatus::Ok);
        });
      },
      Qt::QueuedConnection);
}

void TWebServer::AcceptPages() {
  while (hasPendingWebSocketConnections()) {
    QWebSocket* socket = nextPendingWebSocketConnection().release();
    socket->setParent(this);
    if (Pages() >= FLimits.MaxPages) {  // more came in one go than the cap leaves room for
      socket->close(QWebSocketProtocol::CloseCodeTooMuchData, QStringLiteral("too many live pages"));
      socket->deleteLater();
      continue;
    }
    // A page sends nothing; what comes is dropped, and little of it is read.
    socket->setMaxAllowedIncomingFrameSize(1024);
    socket->setMaxAllowedIncomingMessageSize(1024);
    socket->setReadBufferSize(4096);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { DropPage(socket); });
    connect(socket, &QWebSocket::pong, this, [this, socket] {
      for (TPage& page : FPages) {
        if (page.Socket == socket) {
          page.HeardMs = FSteady.elapsed();
        }
      }
    });
    FPages.push_back({socket, FSteady.elapsed()});
    Send(socket, LivePageMessage(ClockStatus(FModel), ClockTimeBaseNow()));
    if (!FBeat.isActive()) {
      FBeat.start();
    }
  }
}

void TWebServer::DropPage(QWebSocket* Socket) {
  const auto found = std::find_if(FPages.begin(), FPages.end(),
                                  [Socket](const TPage& Page) { return Page.Socket == Socket; });
  if (found == FPages.end()) {
    return;
  }
  FPages.erase(found);
  Socket->disconnect(this);
  Socket->abort();
  Socket->deleteLater();
  if (FPages.empty()) {
    FBeat.stop();  // no wake-up while nobody watches
  }
}

void TWebServer::Send(QWebSocket* Socket, const QByteArray& Message) {
  if (Socket->bytesToWrite() > FLimits.MaxPageBacklogBytes) {
    DropPage(Socket);  // it does not read: it waits no more
    return;
  }
  Socket->sendTextMessage(QString::fromUtf8(Message));
}

void TWebServer::SchedulePush() {
  if (FPages.empty() || std::exchange(FPushQueued, true)) {
    return;
  }
  // One message for the changes of one operation.
  QMetaObject::invokeMethod(this, &TWebServer::Push, Qt::QueuedConnection);
}

void TWebServer::Push() {
  FPushQueued = false;
  const TClockStatus status = ClockStatus(FModel);
  if (FPages.empty() || !FPushFilter.ShouldSend(status, FSteady.elapsed())) {
    return;
  }
  const QByteArray message = LivePageMessage(status, ClockTimeBaseNow());
  for (const TPage& page : std::vector<TPage>(FPages)) {
    Send(page.Socket, message);
  }
}

void TWebServer::Beat() {
  const qint64 now = FSteady.elapsed();
  const QByteArray message = LivePageMessage(ClockStatus(FModel), ClockTimeBaseNow());
  for (const TPage& page : std::vector<TPage>(FPages)) {
    if (now - page.HeardMs > 2 * FLimits.BeatMs + FLimits.BeatMs / 2) {
      DropPage(page.Socket);  // two pings unanswered: the device has gone
      continue;
    }
    page.Socket->ping();
    Send(page.Socket, message);
  }
}

std::unique_ptr<TWebServer> StartWebServer(const TIniFile& Settings, TClockModel& Model,
                                           TRemoteControl& Control) {
  TWebSettings settings = ReadWebSettings(Settings);
  for (const QString& problem : settings.Listener.Problems) {
    SayOnStandardError(QStringLiteral("[WEB] %1").arg(problem));
  }
  if (!settings.Listener.Enabled()) {
    return nullptr;
  }
  // The HTTP server's library writes a warning for each malformed request or refused WebSocket; a client
  // that sends them without end would keep the clock writing to its log.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.httpserver*.warning=false"));
  auto server = std::make_unique<TWebServer>(Model, Control, std::move(settings));
  if (QString error; !server->Listen(error)) {
    SayOnStandardError(QStringLiteral("the stage display cannot listen: %1").arg(error));
    return nullptr;
  }
  return server;
}
