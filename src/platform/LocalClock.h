#pragma once

#include <chrono>

// One reading of the local date and time.
struct TLocalTime {
  int Year = 2000;
  int Month = 1;      // 1..12
  int Day = 1;        // 1..31
  int DayOfWeek = 6;  // 1 = Monday .. 7 = Sunday
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Where the local time of day comes from, so that tests can set it.
class TLocalClock {
 public:
  virtual ~TLocalClock() = default;
  virtual TLocalTime Now() const = 0;
};

// The system's clock in the system's time zone.
const TLocalClock& SystemLocalClock();

// The local date and time of an instant, by the time-zone rules in force (TZ on Linux).
TLocalTime LocalTimeAt(std::chrono::system_clock::time_point Instant);
