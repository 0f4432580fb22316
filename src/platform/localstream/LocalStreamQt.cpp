// The local stream transport where it is not Linux: QtNetwork's local sockets (named pipes on Windows).
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/localstream/LocalStream.h"
#include "platform/localstream/LocalStreamServer.h"

namespace {

// Wraps a QLocalSocket as a TLocalStream and takes ownership of it by reparenting it to the
// stream; FClosing decides whether bytes that arrive are passed on or dropped.
class TQtLocalStream final : public TLocalStream {
 public:
  TQtLocalStream(QLocalSocket* Socket, QObject* Parent) : TLocalStream(Parent), FSocket(Socket) {
    FSocket->setParent(this);
    // After CloseAfterWrites, bytes that still arrive are skipped instead of announced, so the
    // owner hears no ReadyRead once it has asked to close.
    connect(FSocket, &QLocalSocket::readyRead, this, [this] {
      if (FClosing) {
        DiscardAvailable();
      } else {
        emit ReadyRead();
      }
    });
    // Queued: the socket may say so from inside disconnectFromServer.
    connect(FSocket, &QLocalSocket::disconnected, this, &TLocalStream::Disconnected, Qt::QueuedConnection);
  }

  QByteArray Read(qsizetype MaxBytes) override { return FSocket->read(MaxBytes); }
  void DiscardAvailable() override {
    if (const qint64 available = FSocket->bytesAvailable(); available > 0) {  // a closed socket warns
      FSocket->skip(available);
    }
  }
  void SetReadBufferSize(qsizetype Bytes) override { FSocket->setReadBufferSize(Bytes); }
  void Write(const QByteArray& Bytes) override {
    // Writes after closing, or on a socket that is not connected, are dropped without a word, and
    // BytesToWrite does not grow.
    if (!FClosing && FSocket->state() == QLocalSocket::ConnectedState) {
      FSocket->write(Bytes);
      FSocket->flush();  // now, as far as it goes without waiting
    }
  }
  qsizetype BytesToWrite() const override { return FSocket->bytesToWrite(); }
  // A second call does nothing; disconnectFromServer lets QLocalSocket finish writing what is
  // pending before it closes, and the owner then hears Disconnected through the queued connection.
  void CloseAfterWrites() override {
    if (!FClosing) {
      FClosing = true;
      DiscardAvailable();
      FSocket->disconnectFromServer();
    }
  }

 private:
  QLocalSocket* FSocket;
  bool FClosing = false;
};

class TQtLocalStreamServer final : public TLocalStreamServer {
 public:
  // UserAccessOption keeps the socket to this user; each newConnection takes every pending
  // connection, each wrapped in a stream that is a child of the server until the receiver takes
  // it.
  TQtLocalStreamServer() : FServer(new QLocalServer(this)) {
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        emit Accepted(new TQtLocalStream(socket, this));
      }
    });
  }

  // Closing first makes a second Listen replace the first; on AddressInUseError the name is
  // removed as left behind and listening is tried once more, and any other failure, or a second
  // one, leaves the server's error text in Error.
  bool Listen(const QString& Path, QString& Error) override {
    FServer->close();
    if (FServer->listen(Path)) {
      return true;
    }
    if (FServer->serverError() == QAbstractSocket::AddressInUseError) {
      QLocalServer::removeServer(Path);
      if (FServer->listen(Path)) {
        return true;
      }
    }
    Error = FServer->errorString();
    return false;
  }

 private:
  QLocalServer* FServer;
};

}  // namespace

std::unique_ptr<TLocalStreamServer> CreateLocalStreamServer() {
  return std::make_unique<TQtLocalStreamServer>();
}
