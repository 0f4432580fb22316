// The calling end of the local stream transport where it is not Linux: QtNetwork's blocking waits.
#include <QLocalSocket>

#include <algorithm>
#include <limits>

#include "platform/localstream/LocalStreamClient.h"

namespace {

class TQtLocalStreamClient final : public TLocalStreamClient {
 public:
  TStatus Connect(const QString& Path, QDeadlineTimer Deadline) override {
    // abort drops any earlier connection and its unsent bytes, so that each attempt starts from an
    // unconnected socket.
    FSocket.abort();
    FSocket.connectToServer(Path);
    if (FSocket.waitForConnected(RemainingWaitMs(Deadline))) {
      return TStatus::Done;
    }
    switch (FSocket.error()) {
      case QLocalSocket::ServerNotFoundError:
      case QLocalSocket::ConnectionRefusedError:
        return Failure(TStatus::NothingListens);
      default:
        // A listener whose queue stays full ends the wait with an unknown error.
        if (FSocket.error() == QLocalSocket::SocketTimeoutError || Deadline.hasExpired()) {
          FError = QStringLiteral("no connection in time");
          return TStatus::TimedOut;
        }
        return Failure(TStatus::Failed);
    }
  }

  TStatus Write(const QByteArray& Bytes, QDeadlineTimer Deadline) override {
    // write only queues the bytes in the socket's buffer; a short count means the socket would not
    // take them all, and Ended tells why.
    if (FSocket.write(Bytes) != Bytes.size()) {
      return Failure(Ended());
    }
    // Each wait gets only what is left of the one deadline, so the whole write ends by it.
    while (FSocket.bytesToWrite() > 0) {
      if (!FSocket.waitForBytesWritten(RemainingWaitMs(Deadline))) {
        return Failure(Ended());
      }
    }
    return TStatus::Done;
  }

  TStatus Read(QByteArray& Into, QDeadlineTimer Deadline) override {
    // Bytes already buffered are returned at once; otherwise it waits, and bytes that came in as
    // the wait failed are still taken before an end is reported.
    if (FSocket.bytesAvailable() == 0 && !FSocket.waitForReadyRead(RemainingWaitMs(Deadline)) &&
        FSocket.bytesAvailable() == 0) {
      return Failure(Ended());
    }
    Into += FSocket.readAll();
    return TStatus::Done;
  }

  QString ErrorText() const override { return FError; }

 private:
  // Why a wait ended without what it waited for.
  TStatus Ended() const {
    // A socket that is no longer connected counts as the peer hanging up, whatever error the wait
    // left; otherwise a timeout is told apart from other failures.
    if (FSocket.state() != QLocalSocket::ConnectedState) {
      return TStatus::PeerClosed;
    }
    return FSocket.error() == QLocalSocket::SocketTimeoutError ? TStatus::TimedOut : TStatus::Failed;
  }
  TStatus Failure(TStatus Status) {
    FError = FSocket.errorString();
    return Status;
  }

  QLocalSocket FSocket;
  QString FError;
};

}  // namespace

std::unique_ptr<TLocalStreamClient> CreateLocalStreamClient() {
  return std::make_unique<TQtLocalStreamClient>();
}
