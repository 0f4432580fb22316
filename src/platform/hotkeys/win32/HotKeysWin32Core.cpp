#include "platform/hotkeys/win32/HotKeysWin32Core.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace Win32HotKeys {

uint16_t AddAtom(const std::string& Name) {
  return GlobalAddAtomA(Name.c_str());
}

void DeleteAtom(uint16_t Atom) {
  GlobalDeleteAtom(Atom);
}

bool Register(void* Window, uint16_t Id, uint32_t Modifiers, uint32_t VirtualKey) {
  return RegisterHotKey(static_cast<HWND>(Window), Id, Modifiers, VirtualKey) != FALSE;
}

void Unregister(void* Window, uint16_t Id) {
  UnregisterHotKey(static_cast<HWND>(Window), Id);
}

std::optional<uint16_t> HotKeyOf(const void* Message, void* Window) {
  const auto* message = static_cast<const MSG*>(Message);
  if (message->message != WM_HOTKEY || message->hwnd != static_cast<HWND>(Window)) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(message->wParam & 0xFFFF);
}

}  // namespace Win32HotKeys
