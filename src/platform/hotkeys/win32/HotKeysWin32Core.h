#pragma once

// The Windows calls behind the hot keys, free of the toolkit so that they compile and are checked on any
// machine with a Windows cross compiler.

#include <cstdint>
#include <optional>
#include <string>

namespace Win32HotKeys {

// GlobalAddAtomA / GlobalDeleteAtom.
uint16_t AddAtom(const std::string& Name);
void DeleteAtom(uint16_t Atom);

// RegisterHotKey / UnregisterHotKey on a window (an HWND). Register reports whether the system granted
// the combination.
bool Register(void* Window, uint16_t Id, uint32_t Modifiers, uint32_t VirtualKey);
void Unregister(void* Window, uint16_t Id);

// For a window message (a MSG) that is WM_HOTKEY to Window: the low 16 bits of its identifier.
std::optional<uint16_t> HotKeyOf(const void* Message, void* Window);

}  // namespace Win32HotKeys
