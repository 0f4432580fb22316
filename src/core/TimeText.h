#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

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

// A text that is no integer where one is needed. Its message reads as the user sees it in the error box:
// '1:' is not a valid integer value
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads an integer by the rules of the settings file (decimal with an optional sign, "$" or "0x" hex);
// throws EConvertError for anything else, an empty text among them.
int32_t StrToInt(const QString& Text);

// The three numbers of an "hh:mm:ss" text, read from characters 1-2, 4-5 and 7-8 in that order. Throws
// EConvertError for the first field that is no integer (the minutes ":4" of "100:40:39").
struct THmsFields {
  int32_t Hours = 0;
  int32_t Minutes = 0;
  int32_t Seconds = 0;
};
THmsFields ReadTimeText(const QString& Text);

// A value from hours, minutes and seconds: formed in 32 bits, as every writer of the clock state does,
// then widened with its sign.
constexpr int64_t HmsToMs(int32_t Hours, int32_t Minutes, int32_t Seconds) {
  const uint32_t seconds = static_cast<uint32_t>(Hours) * 3600u + static_cast<uint32_t>(Minutes) * 60u +
                           static_cast<uint32_t>(Seconds);
  return static_cast<int32_t>(seconds * 1000u);
}
