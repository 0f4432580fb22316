/*
 * Maps a hot-key combination to X11 key symbols: a keypad digit both to its digit symbol and to
 * the symbol its key carries without NumLock, function keys by their distance from F1, and the two
 * arrow keys by name; any other key gives 0.
 */
#include "platform/hotkeys/x11/X11KeySyms.h"

#define XK_MISCELLANY  // the function, cursor and keypad keys
#include <X11/keysymdef.h>

#include <array>

#include "platform/hotkeys/GlobalHotKeys.h"

namespace X11KeySyms {

namespace {

constexpr int kFunctionKeys = 35;  // F1 to F35, as both the toolkit and X11 number them

bool IsKeypad(const THotKeyCombination& Combination) {
  return Combination.Modifiers.testFlag(Qt::KeypadModifier);
}

// The keypad digit the combination stands for, or -1.
int KeypadDigit(const THotKeyCombination& Combination) {
  // A plain digit, or a keypad key that is not a digit, gives -1.
  if (!IsKeypad(Combination) || Combination.Key < Qt::Key_0 || Combination.Key > Qt::Key_9) {
    return -1;
  }
  return Combination.Key - Qt::Key_0;
}

}  // namespace

uint32_t OfKey(const THotKeyCombination& Combination) {
  if (const int digit = KeypadDigit(Combination); digit >= 0) {
    return XK_KP_0 + static_cast<uint32_t>(digit);
  }
  // A keypad key other than a digit has no symbol, so it never passes as a function or arrow key
  // below.
  if (IsKeypad(Combination)) {
    return 0;
  }
  // F12, for instance, is 11 past Key_F1 and gives XK_F1 + 11.
  if (Combination.Key >= Qt::Key_F1 && Combination.Key < Qt::Key_F1 + kFunctionKeys) {
    return XK_F1 + static_cast<uint32_t>(Combination.Key - Qt::Key_F1);
  }
  switch (Combination.Key) {
    case Qt::Key_Left:
      return XK_Left;
    case Qt::Key_Right:
      return XK_Right;
    default:
      return 0;
  }
}

uint32_t KeypadNavigation(const THotKeyCombination& Combination) {
  // Indexed by the digit: keypad 7 gives XK_KP_Home, 9 gives XK_KP_Prior.
  static constexpr std::array<uint32_t, 10> kNavigation = {XK_KP_Insert, XK_KP_End,   XK_KP_Down,  XK_KP_Next,
                                                           XK_KP_Left,   XK_KP_Begin, XK_KP_Right, XK_KP_Home,
                                                           XK_KP_Up,     XK_KP_Prior};
  const int digit = KeypadDigit(Combination);
  return digit >= 0 ? kNavigation[static_cast<size_t>(digit)] : 0;
}

}  // namespace X11KeySyms
