#pragma once

#include <string>

#include "platform/hotkeys/GlobalHotKeys.h"

// How the desktop's global-shortcuts portal knows a hot key: by an id that stays the same from run to run
// and from version to version ("ctrl-kp8" for the key named "Ctrl+KP8"), under which the desktop keeps the
// trigger its user chose, and with the trigger the program would like, in the portal's notation of
// modifiers and key symbol names ("CTRL+KP_8").

// The id of the key with this name: lower case, "+" as "-"; empty for an empty name.
std::string PortalShortcutId(const std::string& Name);

// The trigger that the combination asks for; empty when the notation has no name for its key.
std::string PortalPreferredTrigger(const THotKeyCombination& Combination);
