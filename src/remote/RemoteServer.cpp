#include "remote/RemoteServer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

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
    if (FOpen > FLimits.MaxConnections) {
      Answer(socket, RemoteErrorAnswer(QStringLiteral("busy: too many open connections")));
      continue;
    }
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    FConnections[socket] = TConnection{deadline};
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

void TRemoteServer::Read(QLocalSocket* Socket) {
  const auto found = FConnections.find(Socket);
  TConnection* connection = found != FConnections.end() ? &found->second : nullptr;
  if (connection == nullptr || connection->Requested || connection->Answered) {
    Socket->skip(Socket->bytesAvailable());  // one request a connection; the rest is not read
    return;
  }
  if (!Socket->canReadLine()) {
    if (Socket->bytesAvailable() > kRemoteMaxRequest + 1) {
      Answer(Socket, TooLong());
    }
    return;
  }
  QByteArray line = Socket->readLine(kRemoteMaxRequest + 2);
  if (!line.endsWith('\n')) {
    Answer(Socket, TooLong());
    return;
  }
  line.chop(line.endsWith("\r\n") ? 2 : 1);
  if (line.size() > kRemoteMaxRequest) {
    Answer(Socket, TooLong());
    return;
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(line);
  if (decoder.hasError() || line.contains('\0')) {
    Answer(Socket, RemoteErrorAnswer(QStringLiteral("the request is no UTF-8 text")));
    return;
  }
  connection->Requested = true;
  connection->Deadline->start(FLimits.AnswerTimeoutMs);
  FControl.Request(text, [this, socket = QPointer<QLocalSocket>(Socket)](const QByteArray& answer) {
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
