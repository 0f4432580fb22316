/*
 * Reads the kernel's error bounds through adjtimex, changing nothing, and judges them by
 * KernelTimeSync; a failed call gives nothing.
 */
#include <sys/timex.h>

#include "platform/TimeSync.h"

std::optional<TTimeSyncState> ReadKernelTimeSync() {
  timex status{};  // modes 0: reads, changes nothing
  if (adjtimex(&status) < 0) {
    return std::nullopt;
  }
  return KernelTimeSync({status.maxerror, status.esterror});
}
