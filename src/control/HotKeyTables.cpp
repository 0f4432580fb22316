/*
 * Describes the hot keys as platform modifier and virtual key pairs, with their names, and gives
 * for each input context the rows that TFrmCntrl's hot key handling runs. In clock and timer mode
 * a row calls a panel handler or clicks a panel button through member pointers. While the time
 * editor or the calculator is open, a row calls a function that presses one of the tool's keys.
 * HotKeyRows picks the rows by an integer context from 0 to 3.
 */
#include "control/HotKeyTables.h"

#include "calculator/CalculatorWindow.h"
#include "control/WControl.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "timeentry/TimeEditor.h"

namespace {

using HotKey::kModControl;
// The F keys are registered with this mask, which carries no modifier.
constexpr uint32_t kNone = 0;

// The numpad codes are consecutive from kVkNumpad0, so Keypad(7) is kVkNumpad0 + 7.
constexpr uint32_t Keypad(uint32_t digit) {
  return HotKey::kVkNumpad0 + digit;
}
// The F-key codes are consecutive, so F(1) is kVkF1 and F(6) is kVkF1 + 5.
constexpr uint32_t F(uint32_t number) {
  return HotKey::kVkF1 + number - 1;
}

// Element n-1 describes key n here and in kNames, so the two arrays must change together.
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

using K = THotKeyKind;
using P = TFrmCntrl;

// The open tool's keys.
template <TEditorKey Key>
void EditorKey() {
  FrmTimeSpin->PressKey(Key);
}
template <TCalculatorKey Key>
void CalculatorKey() {
  Frmdentaku->PressKey(Key);
}

// Builds a row with no handler and no button, only the function that presses the tool's key, under
// hot key number index.
THotKeyRow ToolKey(int index, void (*key)()) {
  return {index, K::ToolKey, nullptr, nullptr, key};
}

// Only keys 2, 8, 14, 15, 16 and 17 mean something in clock mode; any other key matches no row.
// The HandlerDown rows latch the remaining-display button after its handler. Every matching row
// runs, so a number listed twice would run twice.
const THotKeyRow kClockMode[] = {
    {2, K::Handler, &P::AtimerModeBtn2Click},
    {8, K::Handler, &P::AlermTimeSetBtnClick},
    {15, K::HandlerDown, &P::RemOffBtnClick, &P::RemOffBtn},
    {16, K::HandlerDown, &P::RemTimeBtnClick, &P::RemTimeBtn},
    {17, K::HandlerDown, &P::RemSecBtnClick, &P::RemSecBtn},
    {14, K::Handler, &P::NrKirikaeBtn2Click},
};

// Stand-by, start, stop and the two directions latch their button (ClickDown). Reset and time set
// only click.
const THotKeyRow kTimerMode[] = {
    {1, K::Handler, &P::AtimerModeBtn1Click},       {3, K::ClickDown, nullptr, &P::AtimerStbBtn},
    {4, K::ClickDown, nullptr, &P::AtimerStartBtn}, {5, K::ClickDown, nullptr, &P::AtimerStopBtn},
    {7, K::Click, nullptr, &P::AtimerResetBtn},     {8, K::Click, nullptr, &P::AtimerTmSetBtn},
    {11, K::ClickDown, nullptr, &P::BTimerCUpBtn},  {12, K::ClickDown, nullptr, &P::BTimerCDwnBtn},
    {14, K::Handler, &P::NrKirikaeBtn2Click},
};

// F5, Ctrl+Left and Ctrl+Right have no row here: they do nothing while the editor is open.
using EK = TEditorKey;
// The digits follow the keypad: key 11 is Ctrl+KP1 and presses Digit1. Each number appears at most
// once, so the order of the rows does not change the outcome.
const THotKeyRow kTimeEditor[] = {
    ToolKey(15, EditorKey<EK::Digit0>),       ToolKey(18, EditorKey<EK::Ok>),
    ToolKey(11, EditorKey<EK::Digit1>),       ToolKey(12, EditorKey<EK::Digit2>),
    ToolKey(13, EditorKey<EK::Digit3>),       ToolKey(7, EditorKey<EK::Digit4>),
    ToolKey(8, EditorKey<EK::Digit5>),        ToolKey(9, EditorKey<EK::Digit6>),
    ToolKey(3, EditorKey<EK::Digit7>),        ToolKey(4, EditorKey<EK::Digit8>),
    ToolKey(5, EditorKey<EK::Digit9>),        ToolKey(6, EditorKey<EK::Clear>),
    ToolKey(10, EditorKey<EK::Now>),          ToolKey(2, EditorKey<EK::SubtractTenSeconds>),
    ToolKey(1, EditorKey<EK::AddTenSeconds>),
};

// The calculator's keys act on the page shown at the moment the key is pressed; Ctrl+Left clears the list
// and Ctrl+Right shows the seconds page on either page.
using CK = TCalculatorKey;
// Every one of the eighteen numbers has exactly one row here.
const THotKeyRow kCalculator[] = {
    ToolKey(1, CalculatorKey<CK::Plus>),       ToolKey(2, CalculatorKey<CK::Minus>),
    ToolKey(3, CalculatorKey<CK::Digit7>),     ToolKey(4, CalculatorKey<CK::Digit8>),
    ToolKey(5, CalculatorKey<CK::Digit9>),     ToolKey(7, CalculatorKey<CK::Digit4>),
    ToolKey(8, CalculatorKey<CK::Digit5>),     ToolKey(9, CalculatorKey<CK::Digit6>),
    ToolKey(11, CalculatorKey<CK::Digit1>),    ToolKey(12, CalculatorKey<CK::Digit2>),
    ToolKey(13, CalculatorKey<CK::Digit3>),    ToolKey(15, CalculatorKey<CK::Digit0>),
    ToolKey(16, CalculatorKey<CK::ClearList>), ToolKey(17, CalculatorKey<CK::SecondsPage>),
    ToolKey(14, CalculatorKey<CK::Equals>),    ToolKey(10, CalculatorKey<CK::Now>),
    ToolKey(6, CalculatorKey<CK::Clear>),      ToolKey(18, CalculatorKey<CK::Ok>),
};

}  // namespace

// Index 1 to 18 maps to element Index-1; outside that range at throws std::out_of_range.
const THotKeyCombination& HotKeyCombination(int Index) {
  return kCombinations.at(static_cast<size_t>(Index - 1));
}

const char* HotKeyName(int Index) {
  return Index >= 1 && Index <= kHotKeyCount ? kNames[static_cast<size_t>(Index - 1)] : "";
}

// Each array becomes a span of its full length. An unknown context gives an empty span, so a key
// pressed in it runs nothing.
std::span<const THotKeyRow> HotKeyRows(int32_t Context) {
  switch (Context) {
    case 0:
      return kClockMode;
    case 1:
      return kTimerMode;
    case 2:
      return kTimeEditor;
    case 3:
      return kCalculator;
    default:
      return {};
  }
}
