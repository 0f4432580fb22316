#include "timer/SVATimerThread.h"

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
  constexpr QThread::Priority kPriorities[] = {
      QThread::IdlePriority, QThread::LowestPriority,  QThread::LowPriority,          QThread::NormalPriority,
      QThread::HighPriority, QThread::HighestPriority, QThread::TimeCriticalPriority,
  };
  return kPriorities[static_cast<size_t>(Value)];
}

}  // namespace

TSVATimerThread::TSVATimerThread(TSVATimer& TimerOwner) : FTimerOwner(TimerOwner), FReceiver(*this) {
  TTickEvent::EventType();  // register the event type on the main thread
}

TSVATimerThread::~TSVATimerThread() {
  {
    const std::lock_guard lock(FLock);
    FStopRequested = true;
  }
  FWakeEvent.notify_one();
  // The worker also stops waiting for a tick to be handled, so this cannot deadlock with one in flight.
  wait();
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

int64_t TSVATimerThread::NowNs() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void TSVATimerThread::Start(uint32_t PeriodMs, uint64_t Generation, int64_t StartNs) {
  {
    const std::lock_guard lock(FLock);
    FSuspended = false;
    FPeriod = std::chrono::milliseconds(PeriodMs);
    FGeneration = Generation;
    ++FRun;
    FStart =
        Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(StartNs)));
  }
  FWakeEvent.notify_one();
  StartThread();
}

void TSVATimerThread::Stop() {
  {
    const std::lock_guard lock(FLock);
    FSuspended = true;
    ++FRun;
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

bool TSVATimerThread::TReceiver::event(QEvent* Event) {
  if (Event->type() != TTickEvent::EventType()) {
    return QObject::event(Event);
  }
  const QPointer<QObject> self(this);
  FWorker.FTimerOwner.DoTimer(static_cast<TTickEvent*>(Event)->Generation());
  if (self) {  // the handler may have destroyed its own timer
    FWorker.TickHandled();
  }
  return true;
}

void TSVATimerThread::run() {
  std::unique_lock lock(FLock);
  while (!FStopRequested) {
    if (FSuspended) {
      FWakeEvent.wait(lock, [this] { return FStopRequested || !FSuspended; });
      continue;
    }
    const uint64_t run = FRun;
    const uint64_t generation = FGeneration;
    const Clock::time_point start = FStart;
    const std::chrono::milliseconds period = FPeriod;
    const auto superseded = [this, run] { return FStopRequested || FRun != run; };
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
      QCoreApplication::postEvent(&FReceiver, new TTickEvent(generation), Qt::HighEventPriority);
    }
  }
}
