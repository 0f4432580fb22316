#include "platform/hotkeys/x11/X11KeySyms.h"

#define XK_MISCELLANY  // the function, cursor and keypad keys
#include <X11/keysymdef.h>

#include <array>

#include "platform/hotkeys/GlobalHotKeys.h"

namespace X11KeySyms {

uint32_t OfVirtualKey(uint32_t VirtualKey) {
  if (VirtualKey >= HotKey::kVkF1 && VirtualKey < HotKey::kVkF1 + 24) {
    return XK_F1 + (VirtualKey - HotKey::kVkF1);
  }
  if (VirtualKey >= HotKey::kVkNumpad0 && VirtualKey < HotKey::kVkNumpad0 + 10) {
    return XK_KP_0 + (VirtualKey - HotKey::kVkNumpad0);
  }
  switch (VirtualKey) {
    case HotKey::kVkLeft:
      return XK_Left;
    case HotKey::kVkRight:
      return XK_Right;
    default:
      return 0;
  }
}

uint32_t KeypadNavigation(uint32_t VirtualKey) {
  static constexpr std::array<uint32_t, 10> kNavigation = {XK_KP_Insert, XK_KP_End,   XK_KP_Down,  XK_KP_Next,
                                                           XK_KP_Left,   XK_KP_Begin, XK_KP_Right, XK_KP_Home,
                                                           XK_KP_Up,     XK_KP_Prior};
  if (VirtualKey >= HotKey::kVkNumpad0 && VirtualKey < HotKey::kVkNumpad0 + 10) {
    return kNavigation[VirtualKey - HotKey::kVkNumpad0];
  }
  return 0;
}

}  // namespace X11KeySyms
