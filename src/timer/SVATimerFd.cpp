#include "timer/SVATimerFd.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "timer/SVATimerThread.h"

namespace {

constexpr int kCreateAttempts = 3;

}  // namespace

std::unique_ptr<TSVATimerWorker> CreateSVATimerWorker(TSVATimer& Owner) {
  const int fd = TSVATimerFd::CreateTimerFd();
  if (fd < 0) {
    return std::make_unique<TSVATimerThread>(Owner);  // out of descriptors: a thread still keeps time
  }
  return std::make_unique<TSVATimerFd>(Owner, fd);
}

int TSVATimerFd::CreateTimerFd() {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0) {
      return fd;
    }
  }
  return -1;
}

TSVATimerFd::TSVATimerFd(TSVATimer& Owner, int TimerFd)
    : FOwner(Owner),
      FFd(TimerFd),
      FNotifier(std::make_unique<QSocketNotifier>(TimerFd, QSocketNotifier::Read)) {
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, &FContext, [this] { Expired(); });
  FNotifier->setEnabled(false);  // not armed yet
}

TSVATimerFd::~TSVATimerFd() {
  if (FDestroyed != nullptr) {
    *FDestroyed = true;
  }
  FNotifier.reset();
  close(FFd);
}

void TSVATimerFd::Arm(uint32_t PeriodMs) {
  itimerspec setting{};
  setting.it_interval.tv_sec = PeriodMs / 1000;
  setting.it_interval.tv_nsec = static_cast<long>(PeriodMs % 1000) * 1000000L;
  setting.it_value = setting.it_interval;  // relative to now; the kernel then keeps absolute deadlines
  // Setting the timer also clears the count of expirations not yet read: nothing of a run before comes.
  timerfd_settime(FFd, 0, &setting, nullptr);
}

void TSVATimerFd::Start(uint32_t PeriodMs, uint64_t Generation) {
  FGeneration = Generation;
  FOwed = 0;
  FStopPending = false;
  FNotifier->setEnabled(true);
  Arm(PeriodMs);
}

// A tick that stops its own timer mostly starts it again before it returns, as the clock's tick does 66
// times a second: the stop waits for the tick's end, so that the pair costs one re-arm. Until then
// nothing is delivered.
void TSVATimerFd::Stop() {
  FOwed = 0;
  if (FDelivering) {
    FStopPending = true;
    return;
  }
  Disarm();
}

// A stopped timer leaves the event loop's watch list as well.
void TSVATimerFd::Disarm() {
  FStopPending = false;
  Arm(0);  // a zero value disarms
  FNotifier->setEnabled(false);
}

void TSVATimerFd::Expired() {
  uint64_t expirations = 0;
  if (read(FFd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) {
    return;  // EAGAIN: disarmed or re-armed since the descriptor became readable
  }
  if (FStopPending) {
    return;  // stopped inside the tick in progress
  }
  FOwed += expirations;
  // A handler that runs an event loop of its own must not get a second tick inside the first.
  if (!FDelivering) {
    Deliver();
  }
}

void TSVATimerFd::Deliver() {
  if (FOwed == 0) {
    return;
  }
  --FOwed;
  bool destroyed = false;
  FDestroyed = &destroyed;
  FDelivering = true;
  FOwner.DoTimer(FGeneration);
  if (destroyed) {
    return;  // the handler destroyed its own timer
  }
  FDestroyed = nullptr;
  FDelivering = false;
  if (FStopPending) {
    Disarm();
  } else if (FOwed > 0) {
    PostOwedTick();
  }
}

// One owed tick at a time, each in an event-loop pass of its own, so that other events and a Stop can
// come between them.
void TSVATimerFd::PostOwedTick() {
  if (FOwedPosted) {
    return;
  }
  FOwedPosted = true;
  QMetaObject::invokeMethod(
      &FContext,
      [this] {
        FOwedPosted = false;
        if (!FDelivering) {
          Deliver();
        }
      },
      Qt::QueuedConnection);
}
