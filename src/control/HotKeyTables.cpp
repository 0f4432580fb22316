#include "control/HotKeyTables.h"

#include <span>

namespace {

using O = TOperation;

// Clock mode and timer mode: the panel's operations. Keys without a row do nothing in that mode.
constexpr TModeKeyRow kClockMode[] = {
    {2, O::ToTimerMode},   {8, O::EditTarget},        {15, O::RemainingOff},
    {16, O::RemainingHms}, {17, O::RemainingSeconds}, {14, O::OpenCalculator},
};
constexpr TModeKeyRow kTimerMode[] = {
    {1, O::ToClockMode}, {3, O::Standby},    {4, O::Start},
    {5, O::Stop},        {7, O::Reset},      {8, O::EditTimer},
    {11, O::CountUp},    {12, O::CountDown}, {14, O::OpenCalculator},
};

using E = TEditorKey;
// The time editor's keys. F5 and the arrows have no row: they do nothing while the editor is open.
constexpr TToolKeyRow<TEditorKey> kTimeEditor[] = {
    {15, E::Digit0},       {11, E::Digit1},
    {12, E::Digit2},       {13, E::Digit3},
    {7, E::Digit4},        {8, E::Digit5},
    {9, E::Digit6},        {3, E::Digit7},
    {4, E::Digit8},        {5, E::Digit9},
    {6, E::Clear},         {10, E::Now},
    {1, E::AddTenSeconds}, {2, E::SubtractTenSeconds},
    {18, E::Ok},
};

using C = TCalculatorKey;
// The calculator's keys, on the page shown when the key is pressed.
constexpr TToolKeyRow<TCalculatorKey> kCalculator[] = {
    {15, C::Digit0},    {11, C::Digit1},      {12, C::Digit2}, {13, C::Digit3}, {7, C::Digit4},
    {8, C::Digit5},     {9, C::Digit6},       {3, C::Digit7},  {4, C::Digit8},  {5, C::Digit9},
    {1, C::Plus},       {2, C::Minus},        {14, C::Equals}, {6, C::Clear},   {10, C::Now},
    {16, C::ClearList}, {17, C::SecondsPage}, {18, C::Ok},
};

template <class TRow>
auto Find(std::span<const TRow> Rows, int Key) -> std::optional<decltype(TRow::Action)> {
  for (const TRow& row : Rows) {
    if (row.Key == Key) {
      return row.Action;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TOperation> ModeKeyOperation(TClockMode Mode, int Key) {
  return Find<TModeKeyRow>(Mode == TClockMode::Clock ? std::span<const TModeKeyRow>(kClockMode)
                                                     : std::span<const TModeKeyRow>(kTimerMode),
                           Key);
}

std::optional<TEditorKey> EditorKeyOf(int Key) {
  return Find<TToolKeyRow<TEditorKey>>(kTimeEditor, Key);
}

std::optional<TCalculatorKey> CalculatorKeyOf(int Key) {
  return Find<TToolKeyRow<TCalculatorKey>>(kCalculator, Key);
}
