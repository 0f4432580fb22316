#pragma once

#include <cstdint>

struct THotKeyCombination;

// X11 key symbols of the keys a hot key can be.
namespace X11KeySyms {

constexpr uint32_t kNumLock = 0xFF7F;

// The key symbol of a combination's key, 0 for a key without one here. Keypad digits give the digit
// symbols (KP_0 to KP_9), which the keypad's keys carry while NumLock is on.
uint32_t OfKey(const THotKeyCombination& Combination);

// For a keypad digit, the symbol the same key carries while NumLock is off (KP_Insert for 0, KP_Begin
// for 5 …); 0 for any other key.
uint32_t KeypadNavigation(const THotKeyCombination& Combination);

}  // namespace X11KeySyms
