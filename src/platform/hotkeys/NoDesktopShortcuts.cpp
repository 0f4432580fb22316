// Systems whose desktops serve no shortcuts for programs: the window system's keys alone.
#include "platform/hotkeys/GlobalHotKeys.h"

std::unique_ptr<TGlobalHotKeys> WithDesktopShortcuts(std::unique_ptr<TGlobalHotKeys> WindowSystemKeys) {
  return WindowSystemKeys;
}
