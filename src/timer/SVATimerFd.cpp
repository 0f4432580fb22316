#include "timer/SVATimerFd.h"

#include <QSocketNotifier>
#include <QVarLengthArray>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "timer/SVATimerThread.h"

namespace {

constexpr int kCreateAttempts = 3;
constexpr int64_t kRideFactor = 4;  // a timer rides on one whose period is at most a quarter of its own
constexpr int64_t kRiderMarginNs = 5000000;

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

timespec ToTimespec(int64_t Ns) {
  timespec value{};
  value.tv_sec = static_cast<time_t>(Ns / 1000000000);
  value.tv_nsec = static_cast<long>(Ns % 1000000000);
  return value;
}

// The timers of the main thread, which share their wake-ups.
std::vector<TSVATimerFd*>& Timers() {
  static std::vector<TSVATimerFd*> timers;
  return timers;
}

bool IsAlive(const TSVATimerFd* Timer) {
  const auto& timers = Timers();
  return std::find(timers.begin(), timers.end(), Timer) != timers.end();
}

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
  Timers().push_back(this);
}

TSVATimerFd::~TSVATimerFd() {
  std::erase(Timers(), this);
  if (FDestroyed != nullptr) {
    *FDestroyed = true;
  }
  FNotifier.reset();
  close(FFd);
}

const TSVATimerFd* TSVATimerFd::Carrier() const {
  const TSVATimerFd* carrier = nullptr;
  for (const TSVATimerFd* other : Timers()) {
    if (other != this && other->Running() && !other->FRiding && other->FPeriodNs * kRideFactor <= FPeriodNs &&
        (carrier == nullptr || other->FPeriodNs < carrier->FPeriodNs)) {
      carrier = other;
    }
  }
  return carrier;
}

// The kernel keeps the deadlines from the next one on and counts the periods that fell due.
void TSVATimerFd::ArmPeriodic() {
  FRiding = false;
  itimerspec setting{};
  setting.it_value = ToTimespec(FStartNs + (FCounted + 1) * FPeriodNs);
  setting.it_interval = ToTimespec(FPeriodNs);
  // Setting the timer also clears the count of expirations not yet read: nothing of a run before comes.
  timerfd_settime(FFd, TFD_TIMER_ABSTIME, &setting, nullptr);
}

// The next tick normally comes with one of the carrier's; the descriptor wakes the thread only when
// none came by then.
void TSVATimerFd::ArmRider(const TSVATimerFd& Carrier) {
  FRiding = true;
  itimerspec setting{};
  setting.it_value = ToTimespec(FStartNs + (FCounted + 1) * FPeriodNs + Carrier.FPeriodNs + kRiderMarginNs);
  timerfd_settime(FFd, TFD_TIMER_ABSTIME, &setting, nullptr);
}

int64_t TSVATimerFd::NowNs() const {
  return MonotonicNs();
}

void TSVATimerFd::Start(uint32_t PeriodMs, uint64_t Generation, int64_t StartNs) {
  FGeneration = Generation;
  FOwed = 0;
  FCounted = 0;
  FStopPending = false;
  FPeriodNs = int64_t{PeriodMs} * 1000000;
  FStartNs = StartNs;
  if (FDelivering) {
    FRearmed = true;
  } else {
    FNotifier->setEnabled(false);  // drops an activation of the previous run still on its way
  }
  FNotifier->setEnabled(true);
  if (const TSVATimerFd* carrier = Carrier()) {
    ArmRider(*carrier);
  } else {
    ArmPeriodic();
  }
}

// A tick that stops its own timer mostly starts it again before it returns, as the clock's tick does 66
// times a second: the stop waits for the tick's end, so that the pair costs one re-arm. Until then
// nothing is delivered.
void TSVATimerFd::Stop() {
  FOwed = 0;
  FPeriodNs = 0;
  if (FDelivering) {
    FStopPending = true;
    return;
  }
  Disarm();
}

// A stopped timer leaves the event loop's watch list as well.
void TSVATimerFd::Disarm() {
  FStopPending = false;
  FRiding = false;
  const itimerspec zero{};  // a zero value disarms
  timerfd_settime(FFd, 0, &zero, nullptr);
  FNotifier->setEnabled(false);
}

void TSVATimerFd::CountDuePeriods() {
  const int64_t due = (MonotonicNs() - FStartNs) / FPeriodNs;
  if (due > FCounted) {
    FOwed += static_cast<uint64_t>(due - FCounted);
    FCounted = due;
  }
}

void TSVATimerFd::Expired() {
  if (FStopPending) {
    Disarm();  // stopped inside a tick that runs an event loop of its own: nothing more is due
    return;
  }
  if (!Running()) {
    return;
  }
  if (FRiding) {
    // No carrier's tick came in time. Re-arming after the tick clears the descriptor's count.
    CountDuePeriods();
    if (FDelivering) {
      const TSVATimerFd* carrier = Carrier();
      carrier != nullptr ? ArmRider(*carrier) : ArmPeriodic();
    } else if (FOwed == 0) {
      AfterTick();
    } else {
      Deliver();
    }
    return;
  }
  if (FDelivering) {
    // An event loop run by the tick in progress: count what fell due, deliver it after that tick.
    uint64_t expirations = 0;
    if (read(FFd, &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations)) {
      FOwed += expirations;
      FCounted += static_cast<int64_t>(expirations);
    }
    return;
  }
  // The descriptor is readable: at least this period fell due. How many more is read after the tick,
  // and not at all when the tick starts the timer anew (as the clock's does), which clears the count.
  ++FOwed;
  ++FCounted;
  FUnread = true;
  Deliver();
}

void TSVATimerFd::Deliver() {
  if (FOwed == 0) {
    return;
  }
  --FOwed;
  bool destroyed = false;
  FDestroyed = &destroyed;
  FDelivering = true;
  FRearmed = false;
  FOwner.DoTimer(FGeneration);
  if (destroyed) {
    return;  // the handler destroyed its own timer
  }
  FDestroyed = nullptr;
  FDelivering = false;
  AfterTick();
  ServeRiders(this);  // the same wake-up serves the timers that ride on this one
}

void TSVATimerFd::AfterTick() {
  const bool unread = FUnread;
  FUnread = false;
  if (FStopPending) {
    Disarm();
    return;
  }
  if (!Running() || FRearmed) {
    return;
  }
  if (unread) {
    uint64_t expirations = 0;
    if (read(FFd, &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations) &&
        expirations > 1) {
      FOwed += expirations - 1;  // the first is the tick just delivered
      FCounted += static_cast<int64_t>(expirations - 1);
    }
  }
  // A rider is armed afresh after each of its ticks; a periodic timer becomes a rider once another timer
  // with a much shorter period runs beside it, and a rider whose carrier stopped becomes periodic again.
  const TSVATimerFd* carrier = Carrier();
  if (carrier != nullptr) {
    ArmRider(*carrier);
  } else if (FRiding) {
    ArmPeriodic();
  }
  if (FOwed > 0) {
    PostOwedTick();
  }
}

void TSVATimerFd::ServeRiders(const TSVATimerFd* Carrier) {
  // A copy, as a tick may start or end timers; on the stack, as this runs at every tick.
  const QVarLengthArray<TSVATimerFd*, 16> timers(Timers().begin(), Timers().end());
  for (TSVATimerFd* rider : timers) {
    if (rider == Carrier || !IsAlive(rider) || !rider->Running() || !rider->FRiding || rider->FDelivering ||
        rider->FStopPending) {
      continue;
    }
    rider->CountDuePeriods();
    if (rider->FOwed > 0) {
      rider->Deliver();
    }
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
