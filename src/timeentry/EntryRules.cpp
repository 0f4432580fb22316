#include "timeentry/EntryRules.h"

#include <algorithm>
#include <array>

namespace {

// Hours step by 5 modulo 24, minutes and seconds by 10 modulo 60; in the order of TStepKey.
constexpr std::array<TStepRule, kStepKeyCount> kStepRules{{
    {0, 19, -19, +5},   // +5H
    {0, 5, -5, +19},    // -5H
    {1, 50, -50, +10},  // +10M
    {1, 10, -10, +50},  // -10M
    {2, 50, -50, +10},  // +10S
    {2, 10, -10, +50},  // -10S
}};

}  // namespace

int RemovedPosition(TKeypadFlavour Flavour, int32_t NextDigit) {
  if (Flavour == TKeypadFlavour::Calculator) {
    return 1;
  }
  return static_cast<int>(std::clamp<int64_t>(7 - int64_t{NextDigit}, 1, 6));
}

QString TypeDigit(const QString& Entry, int Position, QChar Digit) {
  QString typed = Entry;
  typed.remove(Position - 1, 1);
  typed.append(Digit);
  return typed;
}

const TStepRule& StepRule(TStepKey Key) {
  return kStepRules.at(static_cast<size_t>(Key));
}

int StepValue(TStepKey Key, int Value) {
  const TStepRule& rule = StepRule(Key);
  return Value + (Value >= rule.Threshold ? rule.IfAtOrAbove : rule.Otherwise);
}
