#pragma once

// The Windows calls behind the hot keys, free of the toolkit so that they compile and are checked on any
// machine with a Windows cross compiler.

#include <cstdint>
#include <functional>
#include <vector>

namespace Win32HotKeys {

// Modifier flags and key codes as RegisterHotKey takes them (winuser.h's MOD_ and VK_ values; the core
// checks them against the system's header).
constexpr uint32_t kModAlt = 0x1;
constexpr uint32_t kModControl = 0x2;
constexpr uint32_t kModShift = 0x4;
constexpr uint32_t kModWin = 0x8;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkRight = 0x27;
constexpr uint32_t kVkNumpad0 = 0x60;  // to 0x69 for keypad 9
constexpr uint32_t kVkF1 = 0x70;       // to 0x87 for F24
constexpr int kFunctionKeys = 24;
// The identifiers RegisterHotKey leaves to applications.
constexpr int kLastId = 0xBFFF;

// A keypad digit reserved with its modifiers (MOD_ flags), as the keypad hook looks for it.
struct TKeypadHotKey {
  int Id;
  uint32_t Modifiers;
  uint32_t Digit;
};

// A message-only window of our own that the hot keys are registered on. WM_HOTKEY is handled in its
// window procedure, so a key also arrives while Windows runs a modal loop of its own (a window being
// moved or sized), and no window of the toolkit has to exist first. It lives on the thread that made it,
// and OnHotKey is called there with the identifier of the pressed key, once per WM_HOTKEY.
//
// A keypad digit sends its VK_NUMPAD code only with NumLock on. With NumLock off it sends the navigation
// key's code (VK_HOME for 7, VK_LEFT for 4, …) as the separate navigation keys do, only without their
// extended-key mark, and RegisterHotKey, which matches the code alone, cannot tell the two apart. So while a
// keypad digit is reserved, a low-level keyboard hook on the window's thread (which runs its messages, as
// the toolkit's event loop does) takes the keypad's own presses with the digit's modifiers and hands them
// to the window as the digit's WM_HOTKEY; Ctrl+Home, Ctrl+Left and the like stay with their programs. While
// the hook is set every key press of the desktop waits for that thread to take its messages, so the thread
// must not block (Windows passes a press on without the hook after its time limit).
class THotKeyWindow {
 public:
  explicit THotKeyWindow(std::function<void(int Id)> OnHotKey);
  ~THotKeyWindow();
  THotKeyWindow(const THotKeyWindow&) = delete;
  THotKeyWindow& operator=(const THotKeyWindow&) = delete;

  // Whether Windows made the window; without it every Register fails.
  bool Made() const { return FWindow != nullptr; }
  // RegisterHotKey / UnregisterHotKey; Register reports whether the system granted the combination. An
  // identifier outside 1 to kLastId, or no key code (0), is refused without asking.
  bool Register(int Id, uint32_t Modifiers, uint32_t VirtualKey);
  void Unregister(int Id);

 private:
  void* FWindow = nullptr;                 // an HWND
  std::vector<int> FIds;                   // registered, given back when the window goes
  std::vector<TKeypadHotKey> FKeypadKeys;  // the registered keypad digits, for the hook
  std::function<void(int Id)> FOnHotKey;
};

}  // namespace Win32HotKeys
