#pragma once

#include <cstdint>
#include <optional>

#include "remote/ClockStatus.h"

// Which states of the clock the live pages are sent. A page counts the running timer from the last
// value it was sent and works out the time left to the target from its own clock, so the timer's steps
// and the remaining text's seconds, while they go as a page expects, are not sent: the pages hear of a
// change only when something else changes, or when the timer strays from where they count it (set while
// running, the countdown's end, a stall that the clock catches up on).
class TStatusPushFilter {
 public:
  // How far the timer may be from a page's count before the page is told.
  static constexpr int64_t kTimerToleranceMs = 300;

  // Whether Status, seen at NowMs (a steady clock), is to be sent; when it is, it is what the pages
  // count from next.
  bool ShouldSend(const TClockStatus& Status, int64_t NowMs);

 private:
  std::optional<TClockStatus> FLast;
  int64_t FLastAtMs = 0;
};
