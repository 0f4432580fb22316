#pragma once

#include <cstdint>

// What ties the main window's two ticks to the control panel. The panel writes the direction, the timer
// value, the target time and the remaining-display mode; the ticks read them and keep what they last
// displayed. Every run starts from zero and nothing of it is saved. Main thread only, so no locks.
struct TClockState {
  int32_t FLastSec = 0;         // second of the minute the clock tick last acted on, 0..59
  int32_t FCountDir = 0;        // 0 = count up, 1 = count down; any other value leaves the timer value alone
  int64_t FTimerMs = 0;         // the timer value
  int32_t FLastStopWSec = 0;    // seconds field when the timer's h:m:s text was last written
  int32_t FLastStopWTenth = 0;  // tenths digit when the timer's tenths text was last written
  int32_t FRemMode = 0;         // remaining display: 0 = off, 1 = h:m:s, 2 = seconds
  int64_t FTargetMs = 0;        // target time of day, ms since midnight
  int64_t FNowMs = 0;           // time of day of the latest remaining-time computation, whole seconds
};

// A value from hours, minutes and seconds: formed in 32 bits, as every writer of the clock state does,
// then widened with its sign.
constexpr int64_t HmsToMs(int32_t Hours, int32_t Minutes, int32_t Seconds) {
  const uint32_t seconds = static_cast<uint32_t>(Hours) * 3600u + static_cast<uint32_t>(Minutes) * 60u +
                           static_cast<uint32_t>(Seconds);
  return static_cast<int32_t>(seconds * 1000u);
}
