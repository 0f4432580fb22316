#include <windows.h>

#include "platform/TimeSync.h"

// Windows tells whether a time service adjusts the clock, not by how much it may be off: a clock left to
// itself is not synchronised; one that is adjusted is taken as synchronised.
std::optional<TTimeSyncState> ReadKernelTimeSync() {
  DWORD adjustment = 0;
  DWORD increment = 0;
  BOOL adjustmentDisabled = TRUE;
  if (!GetSystemTimeAdjustment(&adjustment, &increment, &adjustmentDisabled)) {
    return std::nullopt;
  }
  TTimeSyncState state;
  state.State = adjustmentDisabled ? TSyncState::NotSynchronised : TSyncState::Synchronised;
  return state;
}
