#pragma once

#include "platform/hotkeys/GlobalHotKeys.h"

// The clock's eighteen hot keys, numbered 1 to 18: the combination of each and its name.
constexpr int kHotKeyCount = 18;
// The combination of a key number; throws std::out_of_range outside 1 to 18.
const THotKeyCombination& HotKeyCombination(int Number);
// The key as a person names it ("F1", "Ctrl+KP5", "Ctrl+Left"); empty outside 1 to 18.
const char* HotKeyName(int Number);
// What the key does, in each context that gives it a meaning, in one line; empty outside 1 to 18.
const char* HotKeyDescription(int Number);
