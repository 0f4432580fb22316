#pragma once

#include <QString>

#include <cstdint>

// The rules of the six-digit time entry, apart from any window.

// The time editor keeps a count of the digits typed since its entry was reset and lets them fill the
// display from the right; the calculator's time page always shifts the whole entry left.
enum class TKeypadFlavour { Editor, Calculator };

// Which of the six entry characters (1 to 6, from the left) a typed digit removes, before the digit is
// appended at the right.
int RemovedPosition(TKeypadFlavour Flavour, int32_t NextDigit);

// The entry "hhmmss" with its Position-th character removed and Digit appended.
QString TypeDigit(const QString& Entry, int Position, QChar Digit);

// The six step keys of the keypad, in the order of their captions "+5H", "-5H", "+10M", "-10M", "+10S",
// "-10S".
enum class TStepKey {
  AddFiveHours,
  SubtractFiveHours,
  AddTenMinutes,
  SubtractTenMinutes,
  AddTenSeconds,
  SubtractTenSeconds
};
constexpr int kStepKeyCount = 6;

// What a step key does to its column.
struct TStepRule {
  int Column;     // spinner column it steps: 0 hours, 1 minutes, 2 seconds
  int Threshold;  // at or above this value the step wraps around
  int IfAtOrAbove;
  int Otherwise;
};
const TStepRule& StepRule(TStepKey Key);

// The value a step key puts into its column, from the column's value.
int StepValue(TStepKey Key, int Value);
