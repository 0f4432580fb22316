#pragma once

#include <QObject>

#include <memory>

#include "timer/SVATimer.h"

class QSocketNotifier;

// The Linux worker of a TSVATimer: a timerfd on the monotonic clock, watched by the main thread's event
// loop. Deadlines are start + k × period; periods that fell due while the main thread was busy are
// delivered one by one right after. No thread of its own, so a tick costs one wake-up of the main thread
// and nothing else.
//
// Timers of one thread share wake-ups: a timer whose period is at least four times that of another
// running timer (the stopwatch's 100 ms beside the clock's 15 ms) rides on it. Its due ticks are
// delivered right after the other timer's ticks, in the same wake-up, at most one period of the other
// timer late and never early; its own descriptor only wakes the thread when no such tick came in time.
// The deadlines stay where they were, so a rider does not drift.
class TSVATimerFd final : public TSVATimerWorker {
 public:
  // Takes a timerfd that is open and not armed.
  TSVATimerFd(TSVATimer& Owner, int TimerFd);
  ~TSVATimerFd() override;

  // A timerfd for a worker, tried a few times; -1 when the system refuses.
  static int CreateTimerFd();

  void Start(uint32_t PeriodMs, uint64_t Generation, int64_t StartNs) override;
  void Stop() override;
  // The ticks run on the main thread at its own priority.
  void SetPriority(TThreadPriority /*Priority*/) override {}
  // CLOCK_MONOTONIC.
  int64_t NowNs() const override;

 private:
  bool Running() const { return FPeriodNs > 0; }
  // The running timer of this thread with the shortest period at most a quarter of ours, if any.
  const TSVATimerFd* Carrier() const;
  void ArmPeriodic();
  void ArmRider(const TSVATimerFd& Carrier);
  void Disarm();
  void Expired();
  void Deliver();
  // Counts the periods of a rider that have fell due by now.
  void CountDuePeriods();
  void AfterTick();
  void PostOwedTick();
  // Delivers the due ticks of the timers that ride on this one.
  static void ServeRiders(const TSVATimerFd* Carrier);

  TSVATimer& FOwner;
  const int FFd;
  std::unique_ptr<QSocketNotifier> FNotifier;
  QObject FContext;  // owed ticks are queued calls on it, dropped with it
  uint64_t FGeneration = 0;
  int64_t FPeriodNs = 0;  // 0: stopped
  int64_t FStartNs = 0;   // monotonic time of the start; deadline k is FStartNs + k × FPeriodNs
  int64_t FCounted = 0;   // deadlines counted so far (delivered or owed)
  uint64_t FOwed = 0;     // periods that fell due and are not delivered yet
  bool FRiding = false;   // armed as a rider: the deadlines are ours, the descriptor is a safety net
  bool FDelivering = false;
  bool FStopPending = false;  // stopped during the tick in progress; disarmed when it returns
  bool FRearmed = false;      // started anew during the tick in progress
  bool FUnread = false;       // the descriptor's count holds the period being delivered
  bool FOwedPosted = false;
  bool* FDestroyed = nullptr;  // set while a tick is delivered, so that its handler may destroy the timer
};
