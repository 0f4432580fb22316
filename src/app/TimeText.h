#pragma once

#include <QString>

#include <cstdint>

// Hours, minutes, seconds and milliseconds of a millisecond count. Hours are not reduced modulo 24.
struct TSplitTime {
  int64_t Hours = 0;
  int32_t Minutes = 0;
  int32_t Seconds = 0;
  int32_t Milliseconds = 0;
  friend bool operator==(const TSplitTime&, const TSplitTime&) = default;
};

// Splits a count of milliseconds; a count of 0 or less gives all zeros. The whole 64-bit value is split,
// so a value past 2^31 ms shows as what it is rather than as its wrapped low part.
TSplitTime SplitMs(int64_t Count);

// "%.2d:%.2d:%.2d": at least two digits a field, more hours digits when they are needed.
QString FormatHms(int64_t Hours, int32_t Minutes, int32_t Seconds);
