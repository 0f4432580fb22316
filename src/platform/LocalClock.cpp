#include "platform/LocalClock.h"

#include <time.h>

#include <ctime>

namespace {

class TSystemLocalClock final : public TLocalClock {
 public:
  TLocalTime Now() const override {
    const auto now = std::chrono::system_clock::now();
    // The zone rules are read once; look again now and then so that a change of time zone is followed.
    if (now - FZoneReadAt > std::chrono::minutes(1) || now < FZoneReadAt) {
#ifdef _WIN32
      _tzset();
#else
      tzset();
#endif
      FZoneReadAt = now;
      FLastSecond = {};
    }
    // The clock's tick asks about 66 times a second: within one second the date and time are those
    // already worked out (the zone rules change no offset in the middle of a second).
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    if (second != FLastSecond) {
      FLast = LocalTimeAt(second);
      FLastSecond = second;
    }
    TLocalTime result = FLast;
    result.Millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - second).count());
    return result;
  }

 private:
  mutable std::chrono::system_clock::time_point FZoneReadAt{};
  mutable std::chrono::system_clock::time_point FLastSecond{};
  mutable TLocalTime FLast;
};

}  // namespace

const TLocalClock& SystemLocalClock() {
  static const TSystemLocalClock clock;
  return clock;
}

TLocalTime LocalTimeAt(std::chrono::system_clock::time_point Instant) {
  const auto sinceEpoch = Instant.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const std::time_t time =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::time_point(seconds));
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);  // unlike localtime(), does not look at the zone file on every call
#endif
  TLocalTime result;
  result.Year = local.tm_year + 1900;
  result.Month = local.tm_mon + 1;
  result.Day = local.tm_mday;
  result.DayOfWeek = local.tm_wday == 0 ? 7 : local.tm_wday;
  result.Hour = local.tm_hour;
  result.Minute = local.tm_min;
  result.Second = local.tm_sec < 60 ? local.tm_sec : 59;  // a leap second (zones with "right/" rules)
  result.Millisecond =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count());
  return result;
}
