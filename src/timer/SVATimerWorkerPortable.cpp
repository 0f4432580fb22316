// Where the system has no timerfd, a worker thread drives each TSVATimer.
#include "timer/SVATimerThread.h"

std::unique_ptr<TSVATimerWorker> CreateSVATimerWorker(TSVATimer& Owner) {
  return std::make_unique<TSVATimerThread>(Owner);
}
