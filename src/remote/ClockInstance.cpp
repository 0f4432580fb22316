#include "remote/ClockInstance.h"

#include <QThread>

#include <cstdio>

#include "remote/RemoteAddress.h"
#include "remote/RemoteClient.h"
#include "remote/RemoteCommand.h"

TClockInstance::TClockInstance() : FLock(ClockInstanceLockPath()) {
  FLock.setStaleLockTime(0);  // a lock is stale only when its process is gone
}

bool TClockInstance::Claim(int& ExitCode) {
  // The running clock may still be starting (its lock taken, its socket not yet open): ask a while.
  constexpr int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) {
    if (FLock.tryLock(0)) {
      return true;
    }
    const TSendResult sent = SendRemoteLine(RemoteServerName(), QStringLiteral("raise"), 2000);
    if (sent.Outcome == TSendOutcome::Answered) {
      const std::optional<TRemoteAnswer> answer = ParseRemoteAnswer(sent.Answer);
      if (answer && answer->Ok) {
        std::fprintf(stderr, "tavendry: a clock already runs on this display; it was brought to the front\n");
        ExitCode = 0;
        return false;
      }
    }
    QThread::msleep(100);
  }
  std::fprintf(stderr, "tavendry: another clock holds %s but does not answer\n",
               qPrintable(ClockInstanceLockPath()));
  ExitCode = 1;
  return false;
}
