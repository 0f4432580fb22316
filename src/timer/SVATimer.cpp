#include "timer/SVATimer.h"

TSVATimer::TSVATimer(QObject* AOwner, const TSVATimerWorkerFactory& Factory)
    : QObject(AOwner), FWorker(Factory(*this)) {
}

TSVATimer::~TSVATimer() {
  FIsEnabled = false;
  FDestroying = true;
  FWorker.reset();  // a worker ends without delivering the tick it may have on its way
}

void TSVATimer::SetEnabled(bool Value) {
  if (Value) {
    Resume(0);
    return;
  }
  if (!FIsEnabled) {
    return;
  }
  FIsEnabled = false;
  ++FGeneration;
  FWorker->Stop();
}

void TSVATimer::Resume(int64_t RunNs) {
  if (FIsEnabled) {
    return;
  }
  FIsEnabled = true;
  ++FGeneration;
  FTicksRun = 0;
  if (FPeriodMs > 0) {
    FStartNs = FWorker->NowNs() - RunNs;
    FWorker->Start(FPeriodMs, FGeneration, FStartNs);
  } else {
    FWorker->Stop();
  }
}

int64_t TSVATimer::SinceLastTickNs() const {
  if (!FIsEnabled || FPeriodMs == 0) {
    return 0;
  }
  return FWorker->NowNs() - (FStartNs + FTicksRun * int64_t{FPeriodMs} * 1000000);
}

void TSVATimer::SetInterval(uint32_t Value) {
  if (Value == FPeriodMs) {
    return;
  }
  const bool wasEnabled = FIsEnabled;
  SetEnabled(false);
  FPeriodMs = Value;
  SetEnabled(wasEnabled);
}

void TSVATimer::SetThreadPriority(TThreadPriority Value) {
  FPriority = Value;
  FWorker->SetPriority(Value);
}

void TSVATimer::DoTimer(uint64_t Generation) {
  if (!FIsEnabled || FDestroying || Generation != FGeneration || !FTickHandler) {
    return;
  }
  ++FTicksRun;  // each tick stands for the next deadline, in order
  try {
    FTickHandler(this);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failing tick is dropped, the next one comes as usual
  }
}
