/*
 * Turns a hot-key combination's toolkit key and modifiers into the Windows virtual-key code and
 * modifier flags, each by a fixed mapping that gives 0 for anything it does not cover.
 */
#include "platform/hotkeys/win32/Win32KeyCodes.h"

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/win32/HotKeysWin32Core.h"

namespace Win32KeyCodes {

uint32_t VirtualKey(const THotKeyCombination& Combination) {
  const Qt::Key key = Combination.Key;
  // With the keypad modifier only digits map; any other keypad key gives 0 rather than falling on
  // to the function or arrow keys.
  if (Combination.Modifiers.testFlag(Qt::KeypadModifier)) {
    return key >= Qt::Key_0 && key <= Qt::Key_9
               ? Win32HotKeys::kVkNumpad0 + static_cast<uint32_t>(key - Qt::Key_0)
               : 0;
  }
  // Function keys count up from F1 in both numberings: Qt::Key_F3 gives kVkF1 + 2; keys past
  // kFunctionKeys reach the switch and give 0.
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + Win32HotKeys::kFunctionKeys) {
    return Win32HotKeys::kVkF1 + static_cast<uint32_t>(key - Qt::Key_F1);
  }
  switch (key) {
    case Qt::Key_Left:
      return Win32HotKeys::kVkLeft;
    case Qt::Key_Right:
      return Win32HotKeys::kVkRight;
    default:
      return 0;
  }
}

uint32_t ModifierFlags(const THotKeyCombination& Combination) {
  struct TModifier {
    Qt::KeyboardModifier Toolkit;
    uint32_t Flag;
  };
  static constexpr TModifier kModifiers[] = {
      {Qt::ShiftModifier, Win32HotKeys::kModShift},
      {Qt::ControlModifier, Win32HotKeys::kModControl},
      {Qt::AltModifier, Win32HotKeys::kModAlt},
      {Qt::MetaModifier, Win32HotKeys::kModWin},
  };
  // The keypad modifier has no entry and adds no flag; no modifiers give 0.
  uint32_t flags = 0;
  for (const TModifier& modifier : kModifiers) {
    if (Combination.Modifiers.testFlag(modifier.Toolkit)) {
      flags |= modifier.Flag;
    }
  }
  return flags;
}

}  // namespace Win32KeyCodes
