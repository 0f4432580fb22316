#pragma once

#include <cstdint>

struct THotKeyCombination;

// The Windows key code and modifier flags of a hot-key combination, as RegisterHotKey takes them. Free of
// windows.h, so that the table is checked on any machine.
namespace Win32KeyCodes {

// The virtual-key code of the combination's key; 0 for a key without one here. A keypad digit is its
// VK_NUMPAD code, which the key sends with NumLock on (THotKeyWindow also finds it with NumLock off).
uint32_t VirtualKey(const THotKeyCombination& Combination);

// The MOD_ flags of the combination's modifiers (the keypad modifier chooses the key and has none).
uint32_t ModifierFlags(const THotKeyCombination& Combination);

}  // namespace Win32KeyCodes
