#pragma once

#include <cstdint>

// X11 key symbols for the Windows key codes the hot keys use.
namespace X11KeySyms {

constexpr uint32_t kNumLock = 0xFF7F;

// The key symbol of a key code, 0 for a code without one here. Keypad digits give the digit symbols
// (KP_0 to KP_9), which the keypad's keys carry while NumLock is on.
uint32_t OfVirtualKey(uint32_t VirtualKey);

// For a keypad digit, the symbol the same key carries while NumLock is off (KP_Insert for 0, KP_Begin
// for 5 …); 0 for any other key code.
uint32_t KeypadNavigation(uint32_t VirtualKey);

}  // namespace X11KeySyms
