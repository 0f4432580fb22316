#include "control/HotKeyTables.h"

#include <span>

#include "platform/hotkeys/GlobalHotKeys.h"

namespace {

using HotKey::kModControl;
constexpr uint32_t kNone = 0;

constexpr uint32_t Keypad(uint32_t digit) {
  return HotKey::kVkNumpad0 + digit;
}
constexpr uint32_t F(uint32_t number) {
  return HotKey::kVkF1 + number - 1;
}

constexpr std::array<THotKeyCombination, kHotKeyCount> kCombinations{{
    {kNone, F(1)},                    // 1
    {kNone, F(2)},                    // 2
    {kModControl, Keypad(7)},         // 3
    {kModControl, Keypad(8)},         // 4
    {kModControl, Keypad(9)},         // 5
    {kNone, F(3)},                    // 6
    {kModControl, Keypad(4)},         // 7
    {kModControl, Keypad(5)},         // 8
    {kModControl, Keypad(6)},         // 9
    {kNone, F(4)},                    // 10
    {kModControl, Keypad(1)},         // 11
    {kModControl, Keypad(2)},         // 12
    {kModControl, Keypad(3)},         // 13
    {kNone, F(5)},                    // 14
    {kModControl, Keypad(0)},         // 15
    {kModControl, HotKey::kVkLeft},   // 16
    {kModControl, HotKey::kVkRight},  // 17
    {kNone, F(6)},                    // 18
}};

constexpr std::array<const char*, kHotKeyCount> kNames{
    "F1", "F2",       "Ctrl+KP7", "Ctrl+KP8", "Ctrl+KP9", "F3",       "Ctrl+KP4",  "Ctrl+KP5",   "Ctrl+KP6",
    "F4", "Ctrl+KP1", "Ctrl+KP2", "Ctrl+KP3", "F5",       "Ctrl+KP0", "Ctrl+Left", "Ctrl+Right", "F6",
};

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

const THotKeyCombination& HotKeyCombination(int Index) {
  return kCombinations.at(static_cast<size_t>(Index - 1));
}

const char* HotKeyName(int Index) {
  return Index >= 1 && Index <= kHotKeyCount ? kNames[static_cast<size_t>(Index - 1)] : "";
}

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
