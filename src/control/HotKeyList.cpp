#include "control/HotKeyList.h"

#include <array>

namespace {

constexpr THotKeyCombination F(int Number) {
  return {static_cast<Qt::Key>(Qt::Key_F1 + Number - 1), Qt::NoModifier};
}
constexpr THotKeyCombination CtrlKeypad(int Digit) {
  return {static_cast<Qt::Key>(Qt::Key_0 + Digit), Qt::ControlModifier | Qt::KeypadModifier};
}
constexpr THotKeyCombination Ctrl(Qt::Key Key) {
  return {Key, Qt::ControlModifier};
}

struct TListedKey {
  THotKeyCombination Combination;
  const char* Name;
};

constexpr std::array<TListedKey, kHotKeyCount> kKeys{{
    {F(1), "F1"},                         // 1
    {F(2), "F2"},                         // 2
    {CtrlKeypad(7), "Ctrl+KP7"},          // 3
    {CtrlKeypad(8), "Ctrl+KP8"},          // 4
    {CtrlKeypad(9), "Ctrl+KP9"},          // 5
    {F(3), "F3"},                         // 6
    {CtrlKeypad(4), "Ctrl+KP4"},          // 7
    {CtrlKeypad(5), "Ctrl+KP5"},          // 8
    {CtrlKeypad(6), "Ctrl+KP6"},          // 9
    {F(4), "F4"},                         // 10
    {CtrlKeypad(1), "Ctrl+KP1"},          // 11
    {CtrlKeypad(2), "Ctrl+KP2"},          // 12
    {CtrlKeypad(3), "Ctrl+KP3"},          // 13
    {F(5), "F5"},                         // 14
    {CtrlKeypad(0), "Ctrl+KP0"},          // 15
    {Ctrl(Qt::Key_Left), "Ctrl+Left"},    // 16
    {Ctrl(Qt::Key_Right), "Ctrl+Right"},  // 17
    {F(6), "F6"},                         // 18
}};

}  // namespace

const THotKeyCombination& HotKeyCombination(int Number) {
  return kKeys.at(static_cast<size_t>(Number - 1)).Combination;
}

const char* HotKeyName(int Number) {
  return Number >= 1 && Number <= kHotKeyCount ? kKeys[static_cast<size_t>(Number - 1)].Name : "";
}
