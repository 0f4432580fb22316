#pragma once

#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "timer/SVATimer.h"

// A TSVATimer worker with a thread of its own: it sleeps until each deadline, hands the tick over to the
// main thread as a posted event, and hands over the next one only once that one has been handled. The
// portable worker, used where the system offers nothing better.
class TSVATimerThread final : public QThread, public TSVATimerWorker {
 public:
  explicit TSVATimerThread(TSVATimer& TimerOwner);
  ~TSVATimerThread() override;

  void Start(uint32_t PeriodMs, uint64_t Generation, int64_t StartNs) override;
  void Stop() override;
  void SetPriority(TThreadPriority Value) override;
  // std::chrono::steady_clock.
  int64_t NowNs() const override;

 protected:
  void run() override;

 private:
  // Lives on the main thread and receives the ticks; posted ticks die with it.
  class TReceiver final : public QObject {
   public:
    explicit TReceiver(TSVATimerThread& Worker) : FWorker(Worker) {}
    bool event(QEvent* Event) override;

   private:
    TSVATimerThread& FWorker;
  };

  bool StartThread();
  void TickHandled();

  using Clock = std::chrono::steady_clock;

  TSVATimer& FTimerOwner;
  TReceiver FReceiver;
  std::mutex FLock;
  std::condition_variable FWakeEvent;
  TThreadPriority FPriority = TThreadPriority::tpNormal;
  // Guarded by FLock.
  std::chrono::milliseconds FPeriod{1000};
  bool FSuspended = true;
  bool FStopRequested = false;
  bool FTickPending = false;  // handed over, not yet handled
  bool FWaitingForHandOver = false;
  uint64_t FGeneration = 0;
  uint64_t FRun = 0;  // bumped by every Start and Stop: a sleeping worker starts over
  Clock::time_point FStart;
};
