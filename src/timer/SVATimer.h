#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TSVATimer;

// What makes a TSVATimer tick. A worker delivers each tick on the main thread through
// TSVATimer::DoTimer with the generation it was started under, one at a time, and hands over the next
// one only after the previous one was handled. Deadlines are start + k × period on the monotonic clock;
// periods that fell due while a tick waited for the main thread are delivered promptly after it.
class TSVATimerWorker {
 public:
  virtual ~TSVATimerWorker() = default;
  // Starts the periods at StartNs on the worker's clock (now, or earlier for a period already partly
  // run): deadline k is StartNs + k × period; the ticks carry Generation.
  virtual void Start(uint32_t PeriodMs, uint64_t Generation, int64_t StartNs) = 0;
  // Stops handing over ticks.
  virtual void Stop() = 0;
  virtual void SetPriority(TThreadPriority Priority) = 0;
  // The worker's monotonic clock, in nanoseconds.
  virtual int64_t NowNs() const = 0;
};

using TSVATimerWorkerFactory = std::function<std::unique_ptr<TSVATimerWorker>(TSVATimer& Owner)>;

// The platform's worker: on Linux the kernel's timerfd, watched by the main thread's event loop (no thread
// of its own, one wake-up a tick); elsewhere a worker thread (TSVATimerThread).
std::unique_ptr<TSVATimerWorker> CreateSVATimerWorker(TSVATimer& Owner);

// A periodic timer whose OnTimer runs on the main thread, one tick at a time.
//
// - No tick is delivered after Enabled is set to false, not even one already on its way.
// - Setting Enabled to true starts a fresh period: the first tick comes one full Interval later. Resume
//   instead goes on with a period already partly run, so that a pause loses none of it.
// - Changing Interval on a running timer restarts it with the new period; with an Interval of 0 an
//   enabled timer does not tick.
// - The number of ticks stays true to the elapsed time even when the main thread is busy for a while.
// - An exception thrown by OnTimer is dropped; the timer keeps ticking.
class TSVATimer : public QObject {
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  explicit TSVATimer(QObject* AOwner, const TSVATimerWorkerFactory& Factory = CreateSVATimerWorker);
  ~TSVATimer() override;

  bool Enabled() const { return FIsEnabled; }
  void SetEnabled(bool Value);
  // Enables the timer as if it had started RunNs before now: the first tick comes when that period
  // completes (at once for a whole Interval or more), the next ones a whole Interval apart. Nothing
  // while it is enabled.
  void Resume(int64_t RunNs);
  // The time since the deadline of the last tick delivered, or since the start, in nanoseconds: the part
  // of the present period that has run, plus whole periods that fell due and have not come yet. 0 while
  // disabled.
  int64_t SinceLastTickNs() const;

  uint32_t Interval() const { return FPeriodMs; }
  void SetInterval(uint32_t Value);

  const TNotifyEvent& OnTimer() const { return FTickHandler; }
  void SetOnTimer(TNotifyEvent Handler) { FTickHandler = std::move(Handler); }

  TThreadPriority ThreadPriority() const { return FPriority; }
  void SetThreadPriority(TThreadPriority Value);

  // The step run on the main thread for each tick a worker delivers.
  void DoTimer(uint64_t Generation);

 private:
  TNotifyEvent FTickHandler;
  std::unique_ptr<TSVATimerWorker> FWorker;
  bool FIsEnabled = false;
  bool FDestroying = false;
  uint32_t FPeriodMs = 1000;
  TThreadPriority FPriority = TThreadPriority::tpNormal;
  // Bumped by every change of Enabled; a tick started under an older value is stale.
  uint64_t FGeneration = 0;
  int64_t FStartNs = 0;   // the start of the present run on the worker's clock
  int64_t FTicksRun = 0;  // ticks of the present run delivered so far
};
