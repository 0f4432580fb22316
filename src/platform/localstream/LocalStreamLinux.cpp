// The local stream transport on Linux: AF_UNIX stream sockets watched by the event loop, with nothing
// but QtCore.
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/DescriptorWatch.h"
#include "platform/localstream/LocalStream.h"
#include "platform/localstream/LocalStreamServer.h"

namespace {

// Bytes taken from the system in one call, and at most in one turn of the event loop for one
// connection: a peer that pours bytes in cannot hold the loop.
constexpr qsizetype kChunk = 4096;
constexpr int kChunksPerTurn = 16;
// Connections taken in one turn of the event loop; the notifier comes back for the rest.
constexpr int kAcceptsPerTurn = 64;
// Connections the system holds until they are taken, as QLocalServer's default.
constexpr int kBacklog = 50;
// A rest for the listening socket when the process has no descriptor left for a new connection: the
// connection stays queued, and the notifier would come straight back.
constexpr int kAcceptRestMs = 100;

QString SystemError(const QString& What) {
  return QStringLiteral("%1: %2").arg(What, qt_error_string(errno));
}

class TLinuxLocalStream final : public TLocalStream {
 public:
  TLinuxLocalStream(int Descriptor, QObject* Parent) : TLocalStream(Parent), FDescriptor(Descriptor) {
    FReadNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Read, this);
    connect(FReadNotifier, &QSocketNotifier::activated, this, &TLinuxLocalStream::TakeArrived);
    FWriteNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Write, this);
    FWriteNotifier->setEnabled(false);
    connect(FWriteNotifier, &QSocketNotifier::activated, this, &TLinuxLocalStream::SendWhenTaken);
  }
  ~TLinuxLocalStream() override { CloseDescriptor(); }

  QByteArray Read(qsizetype MaxBytes) override {
    const QByteArray bytes = FReadBuffer.left(MaxBytes);
    FReadBuffer.remove(0, bytes.size());
    MakeRoom();
    return bytes;
  }
  void DiscardAvailable() override {
    FReadBuffer.clear();
    MakeRoom();
  }
  void SetReadBufferSize(qsizetype Bytes) override {
    FReadBufferSize = Bytes;
    MakeRoom();
  }

  void Write(const QByteArray& Bytes) override {
    if (FDescriptor < 0 || FClosing) {
      return;
    }
    FWriteBuffer += Bytes;
    SendBuffered();
  }
  qsizetype BytesToWrite() const override { return FWriteBuffer.size(); }

  void CloseAfterWrites() override {
    if (FDescriptor < 0 || FClosing) {
      return;
    }
    FClosing = true;
    FReadBuffer.clear();
    FReadNotifier->setEnabled(true);  // to drop what still comes and notice the peer hang up
    if (FWriteBuffer.isEmpty()) {
      FinishLater();
    }
  }

 private:
  // The notifier is level-triggered: what is not taken now brings it back in the next turn.
  void TakeArrived() {
    bool arrived = false;
    bool over = false;
    for (int chunk = 0; chunk < kChunksPerTurn && !over; ++chunk) {
      const qsizetype room =
          FClosing || FReadBufferSize == 0 ? kChunk : std::min(kChunk, FReadBufferSize - FReadBuffer.size());
      if (room <= 0) {
        FReadNotifier->setEnabled(false);  // until Read makes room
        break;
      }
      char bytes[kChunk];
      const ssize_t got = recv(FDescriptor, bytes, static_cast<size_t>(room), MSG_DONTWAIT);
      if (got > 0) {
        if (!FClosing) {
          FReadBuffer.append(bytes, got);
          arrived = true;
        }
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        over = true;  // the peer hung up (0) or the connection failed
      }
    }
    const QPointer<TLinuxLocalStream> alive(this);
    if (arrived) {
      emit ReadyRead();
    }
    if (over && alive) {
      Finish();
    }
  }

  void SendWhenTaken() {
    SendBuffered();
    if (FDescriptor >= 0 && FWriteBuffer.isEmpty() && FClosing) {
      Finish();
    }
  }

  // Sends as much as the peer takes now; the write notifier waits for room for the rest.
  void SendBuffered() {
    while (!FWriteBuffer.isEmpty()) {
      const ssize_t sent = send(FDescriptor, FWriteBuffer.constData(),
                                static_cast<size_t>(FWriteBuffer.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent >= 0) {
        FWriteBuffer.remove(0, sent);
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        break;
      } else if (errno != EINTR) {
        // The peer has gone: what it did not take is lost, and the read side sees the end.
        FWriteBuffer.clear();
        FinishLater();
        break;
      }
    }
    FWriteNotifier->setEnabled(!FWriteBuffer.isEmpty());
  }

  void MakeRoom() {
    if (FDescriptor >= 0 && (FReadBufferSize == 0 || FReadBuffer.size() < FReadBufferSize)) {
      FReadNotifier->setEnabled(true);
    }
  }

  // For calls made by the owner, which hear of the end from the event loop.
  void FinishLater() { QMetaObject::invokeMethod(this, &TLinuxLocalStream::Finish, Qt::QueuedConnection); }
  void Finish() {
    if (FDescriptor < 0) {
      return;
    }
    if (FClosing) {
      // Bytes left unread would make the system report a reset to the peer instead of the end of the
      // stream.
      char bytes[kChunk];
      for (int chunk = 0; chunk < kChunksPerTurn && recv(FDescriptor, bytes, sizeof bytes, MSG_DONTWAIT) > 0;
           ++chunk) {
      }
    }
    CloseDescriptor();
    emit Disconnected();
  }
  void CloseDescriptor() {
    if (FDescriptor < 0) {
      return;
    }
    // The notifiers let go of the descriptor before it is closed (and its number given out again).
    FReadNotifier->setEnabled(false);
    FWriteNotifier->setEnabled(false);
    close(FDescriptor);
    FDescriptor = -1;
    FReadBuffer.clear();
    FWriteBuffer.clear();
  }

  int FDescriptor;
  QSocketNotifier* FReadNotifier;
  QSocketNotifier* FWriteNotifier;
  QByteArray FReadBuffer;
  qsizetype FReadBufferSize = 0;
  QByteArray FWriteBuffer;
  bool FClosing = false;
};

class TLinuxLocalStreamServer final : public TLocalStreamServer {
 public:
  ~TLinuxLocalStreamServer() override { Stop(); }

  bool Listen(const QString& Path, QString& Error) override {
    Stop();
    const QByteArray path = QFile::encodeName(Path);
    // The socket is made in a directory of its own that no one else may enter, given its mode there,
    // then moved to its place in one step: at no moment can another user reach it, and a file another
    // user put at the path is never used (in a shared directory with the sticky bit, it cannot be
    // replaced either, and listening fails).
    // Its name is short: both it and the path must fit in a socket address.
    QByteArray directory = QFile::encodeName(QFileInfo(Path).path()) + "/.XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
      Error = SystemError(QStringLiteral("cannot make a directory beside %1").arg(Path));
      return false;
    }
    const QByteArray made = directory + "/s";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::max(path.size(), made.size()) >= static_cast<qsizetype>(sizeof address.sun_path)) {
      rmdir(directory.constData());
      Error = QStringLiteral("%1: the path is too long for a local socket").arg(Path);
      return false;
    }
    std::memcpy(address.sun_path, made.constData(), static_cast<size_t>(made.size()));
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    struct stat madeStatus {};
    const auto fail = [&](const QString& What) {
      Error = SystemError(What);
      if (descriptor >= 0) {
        close(descriptor);
      }
      unlink(made.constData());
      rmdir(directory.constData());
      return false;
    };
    if (descriptor < 0) {
      return fail(QStringLiteral("cannot make a local socket"));
    }
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(made.constData(), S_IRUSR | S_IWUSR) != 0 || listen(descriptor, kBacklog) != 0 ||
        lstat(made.constData(), &madeStatus) != 0) {
      return fail(QStringLiteral("cannot listen at %1").arg(Path));
    }
    if (rename(made.constData(), path.constData()) != 0) {
      return fail(QStringLiteral("cannot put the socket at %1").arg(Path));
    }
    rmdir(directory.constData());
    FDescriptor = descriptor;
    FPath = path;
    FDevice = madeStatus.st_dev;
    FInode = madeStatus.st_ino;
    FWatch = new TDescriptorWatch(FDescriptor, this);
    connect(FWatch, &TDescriptorWatch::Ready, this, &TLinuxLocalStreamServer::AcceptPending);
    return true;
  }

 private:
  void AcceptPending() {
    const QPointer<TLinuxLocalStreamServer> alive(this);
    for (int taken = 0; taken < kAcceptsPerTurn && alive && FDescriptor >= 0; ++taken) {
      const int descriptor = accept4(FDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (descriptor >= 0) {
        emit Accepted(new TLinuxLocalStream(descriptor, this));
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return;
      } else if (errno != EINTR && errno != ECONNABORTED) {
        FWatch->SetEnabled(false);
        QTimer::singleShot(kAcceptRestMs, this, [this] {
          if (FDescriptor >= 0) {
            FWatch->SetEnabled(true);
          }
        });
        return;
      }
    }
  }

  void Stop() {
    if (FDescriptor < 0) {
      return;
    }
    delete FWatch;
    FWatch = nullptr;
    close(FDescriptor);
    FDescriptor = -1;
    // Only our own socket file goes: one put there since by another program stays.
    if (struct stat status{};
        lstat(FPath.constData(), &status) == 0 && status.st_dev == FDevice && status.st_ino == FInode) {
      unlink(FPath.constData());
    }
    FPath.clear();
  }

  int FDescriptor = -1;
  TDescriptorWatch* FWatch = nullptr;  // seldom ready: a clock takes a few commands a day
  QByteArray FPath;
  dev_t FDevice = 0;
  ino_t FInode = 0;
};

}  // namespace

std::unique_ptr<TLocalStreamServer> CreateLocalStreamServer() {
  return std::make_unique<TLinuxLocalStreamServer>();
}
