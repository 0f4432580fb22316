#pragma once

#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TSVATimerThread;

// A periodic timer whose OnTimer runs on the main thread, one tick at a time, driven by a worker thread
// of its own so that the period holds while the main thread is busy.
//
// - No tick is delivered after Enabled is set to false, not even one already on its way.
// - Setting Enabled to true starts a fresh period: the first tick comes one full Interval later.
// - Changing Interval on a running timer restarts it with the new period.
// - Ticks are scheduled on absolute deadlines of the monotonic clock. Periods that fell due while a tick
//   waited for the main thread are delivered promptly after it, so the number of ticks stays true to the
//   elapsed time.
// - An exception thrown by OnTimer is dropped; the timer keeps ticking.
class TSVATimer : public QObject {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  explicit TSVATimer(QObject* AOwner);
  ~TSVATimer() override;

  bool Enabled() const { return FIsEnabled; }
  void SetEnabled(bool Value);

  uint32_t Interval() const;
  void SetInterval(uint32_t Value);

  const TNotifyEvent& OnTimer() const { return FTickHandler; }
  void SetOnTimer(TNotifyEvent Handler) { FTickHandler = std::move(Handler); }

  TThreadPriority ThreadPriority() const;
  void SetThreadPriority(TThreadPriority Value);

 protected:
  bool event(QEvent* Event) override;

 private:
  friend class TSVATimerThread;
  void DoTimer(uint64_t Generation);

  TNotifyEvent FTickHandler;
  std::unique_ptr<TSVATimerThread> FWorker;
  bool FIsEnabled = false;
  bool FDestroying = false;
  // Bumped by every change of Enabled; a tick handed over under an older value is stale.
  uint64_t FGeneration = 0;
};

// The worker of a TSVATimer. It sleeps until the next deadline, hands the tick over to the main thread,
// and hands over the next one only when the main thread has handled it.
class TSVATimerThread final : public QThread {
 public:
  explicit TSVATimerThread(TSVATimer* TimerOwner);
  ~TSVATimerThread() override;

  uint32_t PeriodMs() const;
  void SetPeriodMs(uint32_t Value);

  TThreadPriority Priority() const { return FPriority; }
  void SetPriority(TThreadPriority Value);

  // Starts a fresh period now (starting the thread on first use); ticks carry Generation.
  void Resume(uint64_t Generation);
  // Stops handing over ticks; Generation is the owner's new value, under which no tick was handed over.
  void Suspend(uint64_t Generation);
  // Ends the thread's loop, also while it waits for a tick to be handled; the owner then waits for it.
  void RequestStop();
  // Called on the main thread once a handed-over tick has been handled (or dropped).
  void TickHandled();

 protected:
  void run() override;

 private:
  bool StartThread();

  using Clock = std::chrono::steady_clock;

  TSVATimer* const FTimerOwner;
  mutable std::mutex FLock;
  std::condition_variable FWakeEvent;
  uint32_t FPeriodMs = 1000;
  TThreadPriority FPriority = TThreadPriority::tpNormal;
  bool FSuspended = true;
  bool FStopRequested = false;
  bool FTickPending = false;  // handed over, not yet handled
  bool FWaitingForHandOver = false;
  uint64_t FGeneration = 0;
  Clock::time_point FStart;
};
