// The calling end of the local stream transport on Linux: an AF_UNIX stream socket, each step waiting in
// poll() for the time its deadline leaves.
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/localstream/LocalStreamClient.h"

namespace {

constexpr size_t kChunk = 4096;

class TLinuxLocalStreamClient final : public TLocalStreamClient {
 public:
  ~TLinuxLocalStreamClient() override { Close(); }

  TStatus Connect(const QString& Path, QDeadlineTimer Deadline) override {
    const QByteArray path = QFile::encodeName(Path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
      FError = QStringLiteral("the path is too long for a local socket");
      return TStatus::Failed;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    Close();
    // Blocking while it connects: the system then waits, up to the send timeout, for room in the queue
    // of a listener that has more connections waiting than it takes.
    FDescriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FDescriptor < 0) {
      return Failure(TStatus::Failed);
    }
    for (;;) {
      const int left = RemainingWaitMs(Deadline);
      timeval wait{};  // zero: no limit
      if (left >= 0) {
        const int ms = std::max(1, left);
        wait.tv_sec = ms / 1000;
        wait.tv_usec = (ms % 1000) * 1000;
      }
      setsockopt(FDescriptor, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
      if (connect(FDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        break;
      }
      if (errno == ENOENT || errno == ECONNREFUSED) {
        return NotConnected(Failure(TStatus::NothingListens));
      }
      if (errno == EAGAIN && Deadline.hasExpired()) {
        FError = QStringLiteral("the listener took no connection in time");
        return NotConnected(TStatus::TimedOut);
      }
      if (errno != EINTR && errno != EAGAIN) {
        return NotConnected(Failure(TStatus::Failed));
      }
    }
    const timeval noLimit{};
    setsockopt(FDescriptor, SOL_SOCKET, SO_SNDTIMEO, &noLimit, sizeof noLimit);
    // Only a listener of this user is spoken to: where the socket's folder is one that others may write
    // in, another user's socket could have been put at the path.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(FDescriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
      return NotConnected(Failure(TStatus::Failed));
    }
    if (peer.uid != geteuid()) {
      FError = QStringLiteral("the socket belongs to another user");
      return NotConnected(TStatus::Failed);
    }
    return TStatus::Done;
  }

  TStatus Write(const QByteArray& Bytes, QDeadlineTimer Deadline) override {
    if (FDescriptor < 0) {
      FError = QStringLiteral("not connected");
      return TStatus::Failed;
    }
    qsizetype written = 0;
    while (written < Bytes.size()) {
      const ssize_t sent = send(FDescriptor, Bytes.constData() + written,
                                static_cast<size_t>(Bytes.size() - written), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent >= 0) {
        written += sent;
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (const TStatus waited = Wait(POLLOUT, Deadline); waited != TStatus::Done) {
          return waited;
        }
      } else if (errno != EINTR) {
        return Failure(errno == EPIPE || errno == ECONNRESET ? TStatus::PeerClosed : TStatus::Failed);
      }
    }
    return TStatus::Done;
  }

  TStatus Read(QByteArray& Into, QDeadlineTimer Deadline) override {
    if (FDescriptor < 0) {
      FError = QStringLiteral("not connected");
      return TStatus::Failed;
    }
    for (;;) {
      char bytes[kChunk];
      const ssize_t got = recv(FDescriptor, bytes, sizeof bytes, MSG_DONTWAIT);
      if (got > 0) {
        Into.append(bytes, got);
        return TStatus::Done;
      }
      if (got == 0) {
        FError = QStringLiteral("the other end closed the connection");
        return TStatus::PeerClosed;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (const TStatus waited = Wait(POLLIN, Deadline); waited != TStatus::Done) {
          return waited;
        }
      } else if (errno != EINTR) {
        // A peer that closes with bytes of ours unread is reported as a reset, after all it sent.
        return Failure(errno == ECONNRESET ? TStatus::PeerClosed : TStatus::Failed);
      }
    }
  }

  QString ErrorText() const override { return FError; }

 private:
  TStatus Failure(TStatus Status) {
    FError = qt_error_string(errno);
    return Status;
  }

  // Until the socket is ready for Events (or has an error or hang-up to report, which the next call
  // then meets).
  // A connection that was not made leaves no socket behind.
  TStatus NotConnected(TStatus Status) {
    Close();
    return Status;
  }
  void Close() {
    if (FDescriptor >= 0) {
      close(FDescriptor);
      FDescriptor = -1;
    }
  }

  TStatus Wait(short Events, const QDeadlineTimer& Deadline) {
    for (;;) {
      pollfd watched{FDescriptor, Events, 0};
      const int ready = poll(&watched, 1, RemainingWaitMs(Deadline));
      if (ready > 0) {
        return TStatus::Done;
      }
      if (ready == 0) {
        FError = QStringLiteral("no answer in time");
        return TStatus::TimedOut;
      }
      if (errno != EINTR) {
        return Failure(TStatus::Failed);
      }
    }
  }

  int FDescriptor = -1;
  QString FError;
};

}  // namespace

std::unique_ptr<TLocalStreamClient> CreateLocalStreamClient() {
  return std::make_unique<TLinuxLocalStreamClient>();
}
