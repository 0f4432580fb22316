/*
 * Holds the one table of the eighteen hot keys, giving each key's Qt combination, its name and a
 * description, in key number order. HotKeyCombination checks the bound with at and throws, while
 * the name and the description fall back to an empty string outside 1 to 18.
 */
#include "control/HotKeyList.h"

#include <array>

namespace {

// Qt's F-key codes are consecutive, so F(6) is Qt::Key_F1 + 5, which is Qt::Key_F6.
constexpr THotKeyCombination F(int Number) {
  return {static_cast<Qt::Key>(Qt::Key_F1 + Number - 1), Qt::NoModifier};
}
// Qt::Key_0 to Qt::Key_9 are consecutive. KeypadModifier sets the keypad digit apart from the
// digit of the top row, so CtrlKeypad(7) is Ctrl with keypad 7.
constexpr THotKeyCombination CtrlKeypad(int Digit) {
  return {static_cast<Qt::Key>(Qt::Key_0 + Digit), Qt::ControlModifier | Qt::KeypadModifier};
}
constexpr THotKeyCombination Ctrl(Qt::Key Key) {
  return {Key, Qt::ControlModifier};
}

// Description: what the key does in each context that gives it a meaning, for desktops that list the
// program's shortcuts to their user.
struct TListedKey {
  THotKeyCombination Combination;
  const char* Name;
  const char* Description;
};

// The position is the key number minus one, as the trailing numbers show, so entry 0 is key 1.
// Keys 3–5, 7–9 and 11–13 follow the keypad rows 7 8 9, 4 5 6 and 1 2 3. A table with more than
// kHotKeyCount entries does not compile.
constexpr std::array<TListedKey, kHotKeyCount> kKeys{{
    {F(1), "F1", "Timer mode: to clock mode; time editor: +10S; calculator: +"},         // 1
    {F(2), "F2", "Clock mode: to timer mode; time editor: -10S; calculator: -"},         // 2
    {CtrlKeypad(7), "Ctrl+KP7", "Timer mode: stand-by; time editor and calculator: 7"},  // 3
    {CtrlKeypad(8), "Ctrl+KP8", "Timer mode: start; time editor and calculator: 8"},     // 4
    {CtrlKeypad(9), "Ctrl+KP9", "Timer mode: stop; time editor and calculator: 9"},      // 5
    {F(3), "F3", "Time editor and calculator: C"},                                       // 6
    {CtrlKeypad(4), "Ctrl+KP4", "Timer mode: reset; time editor and calculator: 4"},     // 7
    {CtrlKeypad(5), "Ctrl+KP5",
     "Set the timer (timer mode) or the target time (clock mode); time editor and calculator: 5"},    // 8
    {CtrlKeypad(6), "Ctrl+KP6", "Time editor and calculator: 6"},                                     // 9
    {F(4), "F4", "Time editor and calculator: NOW"},                                                  // 10
    {CtrlKeypad(1), "Ctrl+KP1", "Timer mode: count up; time editor and calculator: 1"},               // 11
    {CtrlKeypad(2), "Ctrl+KP2", "Timer mode: count down; time editor and calculator: 2"},             // 12
    {CtrlKeypad(3), "Ctrl+KP3", "Time editor and calculator: 3"},                                     // 13
    {F(5), "F5", "Clock and timer mode: open the time calculator; calculator: ="},                    // 14
    {CtrlKeypad(0), "Ctrl+KP0", "Clock mode: remaining display off; time editor and calculator: 0"},  // 15
    {Ctrl(Qt::Key_Left), "Ctrl+Left",
     "Clock mode: remaining time as h:m:s; calculator: clear the list"},  // 16
    {Ctrl(Qt::Key_Right), "Ctrl+Right",
     "Clock mode: remaining time in seconds; calculator: the seconds page"},  // 17
    {F(6), "F6", "Time editor and calculator: OK"},                           // 18
}};

}  // namespace

// Key 0 becomes index size_t(-1), for which at throws std::out_of_range.
const THotKeyCombination& HotKeyCombination(int Number) {
  return kKeys.at(static_cast<size_t>(Number - 1)).Combination;
}

// The bounds are checked first because operator[] does not check them.
const char* HotKeyName(int Number) {
  return Number >= 1 && Number <= kHotKeyCount ? kKeys[static_cast<size_t>(Number - 1)].Name : "";
}

const char* HotKeyDescription(int Number) {
  return Number >= 1 && Number <= kHotKeyCount ? kKeys[static_cast<size_t>(Number - 1)].Description : "";
}
