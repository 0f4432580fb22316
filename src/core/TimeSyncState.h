#pragma once

#include <cstdint>

// Whether the system clock is kept in step with a time source, as the clock last learnt it.
enum class TSyncState { Unknown, Synchronised, NotSynchronised };

struct TTimeSyncState {
  TSyncState State = TSyncState::Unknown;
  int64_t EstimatedErrorUs = -1;  // the system's estimate of its clock's error; -1 where it gives none
  friend bool operator==(const TTimeSyncState&, const TTimeSyncState&) = default;
};
