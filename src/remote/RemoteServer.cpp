#include "remote/RemoteServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"

namespace {

// The one answer to a request line longer than the clock reads.
QByteArray TooLong() {
  return RemoteErrorAnswer(QStringLiteral("request longer than %1 bytes").arg(kRemoteMaxRequest));
}

}  // namespace

TRemoteServer::TRemoteServer(TRemoteControl& Control) : TRemoteServer(Control, TLimits{}) {
}

TRemoteServer::TRemoteServer(TRemoteControl& Control, TLimits Limits)
    : FControl(Control), FLimits(Limits), FServer(new QLocalServer(this)) {
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, &TRemoteServer::Accept);
}

TRemoteServer::~TRemoteServer() = default;

bool TRemoteServer::Listen(const QString& Name, QString& Error) {
  if (FServer->listen(Name)) {
    return true;
  }
  if (FServer->serverError() == QAbstractSocket::AddressInUseError) {
    // Only the clock that holds the instance lock listens, so what is there was left by one that ended.
    QLocalServer::removeServer(Name);
    if (FServer->listen(Name)) {
      return true;
    }
  }
  Error = FServer->errorString();
  return false;
}

void TRemoteServer::Accept() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    socket->setParent(this);
    socket->setReadBufferSize(4 * kRemoteMaxRequest);  // a client that pours bytes in costs no more
    ++FOpen;
    connect(socket, &QObject::destroyed, this, [this, socket] {
      --FOpen;
      FConnections.erase(socket);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (Waiting() >= FLimits.MaxConnections && !DropOldestIncomplete()) {
      Answer(socket, RemoteBusyAnswer());
      continue;
    }
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    TConnection& connection = FConnections[socket];
    connection.Deadline = deadline;
    connection.Arrival = FArrivals++;
    connect(deadline, &QTimer::timeout, this, [this, socket] {
      Answer(socket, RemoteErrorAnswer(FConnections.at(socket).Requested
                                           ? QStringLiteral("the command did not answer in time")
                                           : QStringLiteral("no whole request line in time")));
    });
    deadline->start(FLimits.RequestTimeoutMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    Read(socket);  // bytes may have come with the connection
  }
}

int TRemoteServer::Waiting() const {
  return static_cast<int>(std::count_if(FConnections.begin(), FConnections.end(),
                                        [](const auto& entry) { return !entry.second.Answered; }));
}

bool TRemoteServer::DropOldestIncomplete() {
  QLocalSocket* oldest = nullptr;
  uint64_t oldestArrival = 0;
  for (const auto& [socket, connection] : FConnections) {
    if (!connection.Requested && !connection.Answered &&
        (oldest == nullptr || connection.Arrival < oldestArrival)) {
      oldest = socket;
      oldestArrival = connection.Arrival;
    }
  }
  if (oldest == nullptr) {
    return false;
  }
  // A client that is merely slow is told to try again, as one turned away is.
  Answer(oldest, RemoteBusyAnswer());
  return true;
}

void TRemoteServer::Read(QLocalSocket* Socket) {
  const auto found = FConnections.find(Socket);
  TConnection* connection = found != FConnections.end() ? &found->second : nullptr;
  if (connection == nullptr || connection->Requested || connection->Answered) {
    Socket->skip(Socket->bytesAvailable());  // one request a connection; the rest is not read
    return;
  }
  // No more than the longest line with its CR LF; bytes past the line end are not read.
  const QByteArray bytes = Socket->read(kRemoteMaxRequest + 2 - connection->Line.size());
  const qsizetype end = bytes.indexOf('\n');
  const QByteArray part = end < 0 ? bytes : bytes.left(end + 1);
  connection->Line += part;
  // Bytes that can begin no request close the connection at once: a NUL, or no UTF-8 (an incomplete
  // sequence at the end waits for its rest).
  connection->Text += connection->Decoder.decode(part);
  if (connection->Decoder.hasError() || part.contains('\0')) {
    Answer(Socket, RemoteErrorAnswer(QStringLiteral("the request is no UTF-8 text")));
    return;
  }
  if (end < 0) {
    if (connection->Line.size() > kRemoteMaxRequest + 1) {  // + 1: a CR may come before the line end
      Answer(Socket, TooLong());
    }
    return;
  }
  const qsizetype ending = connection->Line.endsWith("\r\n") ? 2 : 1;
  if (connection->Line.size() - ending > kRemoteMaxRequest) {
    Answer(Socket, TooLong());
    return;
  }
  connection->Requested = true;
  connection->Deadline->start(FLimits.AnswerTimeoutMs);
  FControl.Request(connection->Text.chopped(ending),
                   [this, socket = QPointer<QLocalSocket>(Socket)](const QByteArray& answer) {
                     if (socket) {
                       Answer(socket, answer);
                     }
                   });
}

void TRemoteServer::Answer(QLocalSocket* Socket, const QByteArray& Line) {
  if (const auto found = FConnections.find(Socket); found != FConnections.end()) {
    if (std::exchange(found->second.Answered, true)) {
      return;  // one answer a connection: a late one after a timeout is dropped
    }
    found->second.Deadline->stop();
  }
  disconnect(Socket, &QLocalSocket::readyRead, this, nullptr);
  Socket->write(Line);
  Socket->flush();                 // now, as far as it goes without waiting
  Socket->disconnectFromServer();  // after the answer has gone out
}
