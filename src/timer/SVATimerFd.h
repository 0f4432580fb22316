#pragma once

#include <QObject>

#include <memory>

#include "timer/SVATimer.h"

class QSocketNotifier;

// The Linux worker of a TSVATimer: a periodic timerfd on the monotonic clock, watched by the main
// thread's event loop. The kernel keeps the deadlines (start + k × period) and counts the periods that
// fell due while the main thread was busy; those are delivered one by one right after. No thread of its
// own, so a tick costs one wake-up of the main thread and nothing else.
class TSVATimerFd final : public TSVATimerWorker {
 public:
  // Takes a timerfd that is open and not armed.
  TSVATimerFd(TSVATimer& Owner, int TimerFd);
  ~TSVATimerFd() override;

  // A timerfd for a worker, tried a few times; -1 when the system refuses.
  static int CreateTimerFd();

  void Start(uint32_t PeriodMs, uint64_t Generation) override;
  void Stop() override;
  // The ticks run on the main thread at its own priority.
  void SetPriority(TThreadPriority /*Priority*/) override {}

 private:
  void Arm(uint32_t PeriodMs);
  void Disarm();
  void Expired();
  void Deliver();
  void PostOwedTick();

  TSVATimer& FOwner;
  const int FFd;
  std::unique_ptr<QSocketNotifier> FNotifier;
  QObject FContext;  // owed ticks are queued calls on it, dropped with it
  uint64_t FGeneration = 0;
  uint64_t FOwed = 0;  // periods that fell due and are not delivered yet
  bool FDelivering = false;
  bool FStopPending = false;  // stopped during the tick in progress; disarmed when it returns
  bool FOwedPosted = false;
  bool* FDestroyed = nullptr;  // set while a tick is delivered, so that its handler may destroy the timer
};
