#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The rules of the calculator's seconds page, apart from any window.

// The seconds shown ("0", or one to five digits without a leading zero) after the digit is typed; none
// when five digits are shown already and the key does nothing.
std::optional<QString> TypeSecondsDigit(const QString& Shown, int Digit);

// Hours, minutes and seconds of a count of seconds, two digits each (hours up to 27 for five digits).
struct TSecondsAsTime {
  QString Hours;
  QString Minutes;
  QString Seconds;
  friend bool operator==(const TSecondsAsTime&, const TSecondsAsTime&) = default;
};
TSecondsAsTime SecondsAsTime(int64_t Seconds);
