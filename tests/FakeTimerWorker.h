#pragma once

#include <cstdint>
#include <vector>

#include "timer/SVATimer.h"

// A timer worker on a clock of the test's own: time passes only when the test lets it, and each deadline
// passed delivers its tick at once, in order.
class TFakeTimerWorker final : public TSVATimerWorker {
 public:
  explicit TFakeTimerWorker(TSVATimer& Owner) : FOwner(Owner) {}

  void Start(uint32_t PeriodMs, uint64_t Generation, int64_t StartNs) override {
    FPeriodNs = int64_t{PeriodMs} * 1000000;
    FGeneration = Generation;
    FNextNs = StartNs + FPeriodNs;
    FStartedRunNs.push_back(FNowNs - StartNs);
  }
  void Stop() override { FPeriodNs = 0; }
  void SetPriority(TThreadPriority /*Priority*/) override {}
  int64_t NowNs() const override { return FNowNs; }

  // Lets Ms milliseconds pass, delivering the tick of every deadline reached on the way.
  void Pass(double Ms) {
    const int64_t endNs = FNowNs + static_cast<int64_t>(Ms * 1000000);
    while (FPeriodNs > 0 && FNextNs <= endNs) {
      FNowNs = FNextNs;
      FNextNs += FPeriodNs;
      FOwner.DoTimer(FGeneration);
    }
    FNowNs = endNs;
  }
  // Lets Ms milliseconds pass with the ticks held up (a busy main thread): they are due, none has come.
  void PassWithoutTicks(double Ms) { FNowNs += static_cast<int64_t>(Ms * 1000000); }

  // For each start, how much of its first period had already run.
  const std::vector<int64_t>& StartedRunNs() const { return FStartedRunNs; }

 private:
  TSVATimer& FOwner;
  int64_t FNowNs = 1000000000;
  int64_t FPeriodNs = 0;  // 0: stopped
  int64_t FNextNs = 0;
  uint64_t FGeneration = 0;
  std::vector<int64_t> FStartedRunNs;
};
