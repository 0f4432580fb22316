#include "remote/ClockInstance.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

#include "core/StandardError.h"

#include "remote/RemoteAddress.h"
#include "remote/RemoteClient.h"
#include "remote/RemoteCommand.h"

TClockInstance::TClockInstance() : FLock(ClockInstanceLockPath()) {
  FLock.setStaleLockTime(0);  // a lock is stale only when its process is gone
}

bool TClockInstance::Claim(int& ExitCode) {
  // The running clock may still be starting (its lock taken, its socket not yet open), or busy: ask a
  // while.
  constexpr int kPatienceMs = 10000;
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < kPatienceMs) {
    if (FLock.tryLock(0)) {
      return true;
    }
    const int left = static_cast<int>(kPatienceMs - elapsed.elapsed());
    const TSendResult sent =
        SendRemoteLine(RemoteServerName(), QStringLiteral("raise"), std::clamp(left, 1, 2000));
    if (sent.Outcome == TSendOutcome::Answered) {
      const std::optional<TRemoteAnswer> answer = ParseRemoteAnswer(sent.Answer);
      if (answer && answer->Ok) {
        SayOnStandardError(
            QStringLiteral("a clock already runs on this display; it was brought to the front"));
        ExitCode = 0;
        return false;
      }
    }
    QThread::msleep(100);
  }
  SayOnStandardError(
      QStringLiteral("another clock holds %1 but does not answer").arg(ClockInstanceLockPath()));
  ExitCode = 1;
  return false;
}
