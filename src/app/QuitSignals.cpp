#include "app/QuitSignals.h"

#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/DescriptorWatch.h"

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The pipe's two ends: the handler writes into [0], the event loop reads [1]. One pair a process.
int SignalPipe[2] = {-1, -1};

extern "C" void WriteSignal(int Number) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(Number);
  // Nothing to do if the pipe is full: a byte is already waiting to end the program.
  [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
  errno = savedErrno;
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> OnSignal) : FOnSignal(std::move(OnSignal)) {
  if (SignalPipe[0] >= 0 ||
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0) {
    return;
  }
  FWatch = new TDescriptorWatch(SignalPipe[1], this);
  connect(FWatch, &TDescriptorWatch::Ready, this, &TQuitSignals::Receive);
  struct sigaction action {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kQuitSignals) {
    // A signal ignored from the start stays ignored: nohup, or a shell's job started in the background.
    struct sigaction before {};
    if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
      ::sigaction(number, &action, nullptr);
    }
  }
}

TQuitSignals::~TQuitSignals() {
  if (FWatch == nullptr) {
    return;
  }
  for (const int number : kQuitSignals) {
    struct sigaction now {};
    if (::sigaction(number, nullptr, &now) == 0 && now.sa_handler == WriteSignal) {
      now.sa_handler = SIG_DFL;
      ::sigaction(number, &now, nullptr);
    }
  }
  delete FWatch;
  ::close(SignalPipe[0]);
  ::close(SignalPipe[1]);
  SignalPipe[0] = SignalPipe[1] = -1;
}

void TQuitSignals::Receive() {
  unsigned char bytes[16];
  while (::read(SignalPipe[1], bytes, sizeof bytes) > 0) {
  }
  FOnSignal();
}

#else

TQuitSignals::TQuitSignals(std::function<void()> OnSignal) : FOnSignal(std::move(OnSignal)) {
}

TQuitSignals::~TQuitSignals() = default;

void TQuitSignals::Receive() {
  FOnSignal();
}

#endif
