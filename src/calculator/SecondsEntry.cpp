#include "calculator/SecondsEntry.h"

#include "calculator/Calculation.h"

namespace {

constexpr qsizetype kMaxDigits = 5;

}  // namespace

std::optional<QString> TypeSecondsDigit(const QString& Shown, int Digit) {
  if (Shown.size() >= kMaxDigits || Digit < 0 || Digit > 9) {
    return std::nullopt;
  }
  const QString digit = QString::number(Digit);
  if (Shown == QLatin1String("0") || Shown.isEmpty()) {
    return digit;  // a 0 typed on "0" leaves it "0"
  }
  return Shown + digit;
}

// Cut from the signed time text, as the display shows it: characters 1-2, 4-5 and 7-8.
TSecondsAsTime SecondsAsTime(int64_t Seconds) {
  const QString text = FormatSignedTime(Seconds * 1000);
  return {text.mid(0, 2), text.mid(3, 2), text.mid(6, 2)};
}
