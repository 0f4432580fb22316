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
  if (Value == FIsEnabled) {
    return;
  }
  FIsEnabled = Value;
  ++FGeneration;
  if (Value && FPeriodMs > 0) {
    FWorker->Start(FPeriodMs, FGeneration);
  } else {
    FWorker->Stop();
  }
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
  try {
    FTickHandler(this);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failing tick is dropped, the next one comes as usual
  }
}
