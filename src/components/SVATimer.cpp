#include "components/SVATimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

// How often a worker that the system refuses to start is tried again before the timer stays silent.
constexpr int kStartAttempts = 3;

class TTickEvent final : public QEvent {
 public:
  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  explicit TTickEvent(uint64_t Generation) : QEvent(EventType()), FGeneration(Generation) {}
  uint64_t Generation() const { return FGeneration; }

 private:
  uint64_t FGeneration;
};

QThread::Priority ToQtPriority(TThreadPriority Value) {
  switch (Value) {
    case TThreadPriority::tpIdle:
      return QThread::IdlePriority;
    case TThreadPriority::tpLowest:
      return QThread::LowestPriority;
    case TThreadPriority::tpLower:
      return QThread::LowPriority;
    case TThreadPriority::tpNormal:
      return QThread::NormalPriority;
    case TThreadPriority::tpHigher:
      return QThread::HighPriority;
    case TThreadPriority::tpHighest:
      return QThread::HighestPriority;
    case TThreadPriority::tpTimeCritical:
      return QThread::TimeCriticalPriority;
  }
  return QThread::NormalPriority;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TSVATimer

TSVATimer::TSVATimer(QObject* AOwner) : QObject(AOwner), FWorker(std::make_unique<TSVATimerThread>(this)) {
  TTickEvent::EventType();  // register the event type here, not on the worker
}

TSVATimer::~TSVATimer() {
  FIsEnabled = false;
  FDestroying = true;
  FWorker->RequestStop();
  FWorker->wait();
  // A tick still queued for this object is discarded with it by QObject's destructor.
}

void TSVATimer::SetEnabled(bool Value) {
  if (Value == FIsEnabled) {
    return;
  }
  FIsEnabled = Value;
  ++FGeneration;
  if (Value) {
    // With a period of 0 nothing starts; setting an Interval later restarts the timer.
    if (FWorker->PeriodMs() > 0) {
      FWorker->Resume(FGeneration);
    }
  } else {
    FWorker->Suspend(FGeneration);
  }
}

uint32_t TSVATimer::Interval() const {
  return FWorker->PeriodMs();
}

void TSVATimer::SetInterval(uint32_t Value) {
  if (Value == FWorker->PeriodMs()) {
    return;
  }
  const bool wasEnabled = FIsEnabled;
  SetEnabled(false);
  FWorker->SetPeriodMs(Value);
  SetEnabled(wasEnabled);
}

TThreadPriority TSVATimer::ThreadPriority() const {
  return FWorker->Priority();
}

void TSVATimer::SetThreadPriority(TThreadPriority Value) {
  FWorker->SetPriority(Value);
}

bool TSVATimer::event(QEvent* Event) {
  if (Event->type() != TTickEvent::EventType()) {
    return QObject::event(Event);
  }
  const QPointer<TSVATimer> self(this);
  DoTimer(static_cast<TTickEvent*>(Event)->Generation());
  if (self) {  // the handler may have destroyed its own timer
    FWorker->TickHandled();
  }
  return true;
}

void TSVATimer::DoTimer(uint64_t Generation) {
  if (!FIsEnabled || FDestroying || Generation != FGeneration || !FTickHandler) {
    return;
  }
  try {
    FTickHandler(this);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failing tick is dropped, the next one comes as usual
  }
}

// ---------------------------------------------------------------------------------------------------------
// TSVATimerThread

TSVATimerThread::TSVATimerThread(TSVATimer* TimerOwner) : FTimerOwner(TimerOwner) {
}

TSVATimerThread::~TSVATimerThread() {
  RequestStop();
  wait();
}

uint32_t TSVATimerThread::PeriodMs() const {
  const std::lock_guard lock(FLock);
  return FPeriodMs;
}

void TSVATimerThread::SetPeriodMs(uint32_t Value) {
  const std::lock_guard lock(FLock);
  FPeriodMs = Value;
}

void TSVATimerThread::SetPriority(TThreadPriority Value) {
  FPriority = Value;
  if (isRunning()) {
    setPriority(ToQtPriority(Value));
  }
}

bool TSVATimerThread::StartThread() {
  for (int attempt = 0; attempt < kStartAttempts && !isRunning(); ++attempt) {
    start(ToQtPriority(FPriority));
  }
  return isRunning();
}

void TSVATimerThread::Resume(uint64_t Generation) {
  {
    const std::lock_guard lock(FLock);
    FSuspended = false;
    FGeneration = Generation;
    FStart = Clock::now();
  }
  FWakeEvent.notify_one();
  StartThread();
}

void TSVATimerThread::Suspend(uint64_t Generation) {
  {
    const std::lock_guard lock(FLock);
    FSuspended = true;
    FGeneration = Generation;
  }
  FWakeEvent.notify_one();
}

void TSVATimerThread::RequestStop() {
  {
    const std::lock_guard lock(FLock);
    FStopRequested = true;
  }
  FWakeEvent.notify_one();
}

void TSVATimerThread::TickHandled() {
  bool wake = false;
  {
    const std::lock_guard lock(FLock);
    FTickPending = false;
    wake = FWaitingForHandOver;
  }
  // Only a worker that is already due for its next tick waits for this; otherwise it sleeps on.
  if (wake) {
    FWakeEvent.notify_one();
  }
}

void TSVATimerThread::run() {
  std::unique_lock lock(FLock);
  while (!FStopRequested) {
    if (FSuspended) {
      FWakeEvent.wait(lock, [this] { return FStopRequested || !FSuspended; });
      continue;
    }
    const uint64_t generation = FGeneration;
    const Clock::time_point start = FStart;
    const std::chrono::milliseconds period(FPeriodMs);
    const auto superseded = [this, generation] { return FStopRequested || FGeneration != generation; };
    // Deadlines are start + k × period: a late tick does not push the ones after it.
    for (int64_t k = 1;; ++k) {
      if (FWakeEvent.wait_until(lock, start + k * period, superseded)) {
        break;
      }
      if (FTickPending) {
        FWaitingForHandOver = true;
        FWakeEvent.wait(lock, [&] { return superseded() || !FTickPending; });
        FWaitingForHandOver = false;
        if (superseded()) {
          break;
        }
      }
      FTickPending = true;
      QCoreApplication::postEvent(FTimerOwner, new TTickEvent(generation), Qt::HighEventPriority);
    }
  }
}
