#include "platform/hotkeys/win32/HotKeysWin32Core.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Win32HotKeys {

static_assert(kModAlt == MOD_ALT && kModControl == MOD_CONTROL && kModShift == MOD_SHIFT &&
              kModWin == MOD_WIN);
static_assert(kVkLeft == VK_LEFT && kVkRight == VK_RIGHT && kVkNumpad0 == VK_NUMPAD0 && kVkF1 == VK_F1);
static_assert(kVkF1 + kFunctionKeys - 1 == VK_F24);

namespace {

constexpr const wchar_t* kClassName = L"TavendryHotKeys";

// The window's user data is its owner's OnHotKey.
LRESULT CALLBACK HotKeyWindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_HOTKEY) {
    const LONG_PTR data = GetWindowLongPtrW(Window, GWLP_USERDATA);
    if (auto* onHotKey = reinterpret_cast<std::function<void(int)>*>(data);
        onHotKey != nullptr && *onHotKey) {
      (*onHotKey)(static_cast<int>(WParam));
    }
    return 0;
  }
  return DefWindowProcW(Window, Message, WParam, LParam);
}

// The window class, registered once for the process.
bool ClassRegistered() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = HotKeyWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// What a keypad digit sends with NumLock off: the navigation key's code, with the keypad key's scan code
// and no extended-key mark (the separate navigation keys carry it). Indexed by the digit.
struct TKeypadWithoutNumLock {
  DWORD VirtualKey;
  DWORD Scan;
};
constexpr TKeypadWithoutNumLock kKeypadWithoutNumLock[] = {
    {VK_INSERT, 0x52}, {VK_END, 0x4F},   {VK_DOWN, 0x50}, {VK_NEXT, 0x51}, {VK_LEFT, 0x4B},
    {VK_CLEAR, 0x4C},  {VK_RIGHT, 0x4D}, {VK_HOME, 0x47}, {VK_UP, 0x48},   {VK_PRIOR, 0x49},
};

// The windows of this thread that hold keypad digits, and the hook that looks for their presses; the hook
// runs on the thread that set it, so the list is the thread's own.
struct TKeypadWindow {
  HWND Window;
  const std::vector<TKeypadHotKey>* Keys;
};
thread_local std::vector<TKeypadWindow> KeypadWindows;
thread_local HHOOK KeypadHook = nullptr;

uint32_t HeldModifiers() {
  const auto held = [](int Key) { return GetAsyncKeyState(Key) < 0; };
  return (held(VK_CONTROL) ? MOD_CONTROL : 0U) | (held(VK_SHIFT) ? MOD_SHIFT : 0U) |
         (held(VK_MENU) ? MOD_ALT : 0U) | (held(VK_LWIN) || held(VK_RWIN) ? MOD_WIN : 0U);
}

// A keypad digit pressed with NumLock off and the modifiers of a reserved digit: handed to its window as
// RegisterHotKey would hand it, and kept from the other programs as RegisterHotKey keeps the press (the
// release goes on).
LRESULT CALLBACK KeypadHookProcedure(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && (WParam == WM_KEYDOWN || WParam == WM_SYSKEYDOWN)) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(LParam);
    const auto digit = std::find_if(std::begin(kKeypadWithoutNumLock), std::end(kKeypadWithoutNumLock),
                                    [key](const TKeypadWithoutNumLock& Keypad) {
                                      return Keypad.VirtualKey == key->vkCode && Keypad.Scan == key->scanCode;
                                    });
    if ((key->flags & LLKHF_EXTENDED) == 0 && digit != std::end(kKeypadWithoutNumLock)) {
      const auto number = static_cast<uint32_t>(digit - std::begin(kKeypadWithoutNumLock));
      const uint32_t modifiers = HeldModifiers();
      for (const TKeypadWindow& window : KeypadWindows) {
        for (const TKeypadHotKey& reserved : *window.Keys) {
          if (reserved.Digit == number && reserved.Modifiers == modifiers) {
            if (PostMessageW(window.Window, WM_HOTKEY, static_cast<WPARAM>(reserved.Id),
                             MAKELPARAM(modifiers, kVkNumpad0 + number)) != FALSE) {
              return 1;
            }
          }
        }
      }
    }
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// Adds or removes the window's keypad digits, and sets the hook while some window of the thread has any.
void UpdateKeypadHook(HWND Window, const std::vector<TKeypadHotKey>& Keys) {
  std::erase_if(KeypadWindows, [Window](const TKeypadWindow& Entry) { return Entry.Window == Window; });
  if (!Keys.empty()) {
    KeypadWindows.push_back({Window, &Keys});
  }
  if (!KeypadWindows.empty() && KeypadHook == nullptr) {
    KeypadHook = SetWindowsHookExW(WH_KEYBOARD_LL, KeypadHookProcedure, GetModuleHandleW(nullptr), 0);
  } else if (KeypadWindows.empty() && KeypadHook != nullptr) {
    UnhookWindowsHookEx(KeypadHook);
    KeypadHook = nullptr;
  }
}

}  // namespace

THotKeyWindow::THotKeyWindow(std::function<void(int Id)> OnHotKey) : FOnHotKey(std::move(OnHotKey)) {
  if (!ClassRegistered()) {
    return;
  }
  HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window != nullptr) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&FOnHotKey));
    FWindow = window;
  }
}

THotKeyWindow::~THotKeyWindow() {
  if (FWindow != nullptr) {
    for (const int id : FIds) {
      UnregisterHotKey(static_cast<HWND>(FWindow), id);
    }
    FKeypadKeys.clear();
    UpdateKeypadHook(static_cast<HWND>(FWindow), FKeypadKeys);
    SetWindowLongPtrW(static_cast<HWND>(FWindow), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(FWindow));
  }
}

bool THotKeyWindow::Register(int Id, uint32_t Modifiers, uint32_t VirtualKey) {
  if (FWindow == nullptr || Id <= 0 || Id > kLastId || VirtualKey == 0 ||
      RegisterHotKey(static_cast<HWND>(FWindow), Id, Modifiers, VirtualKey) == FALSE) {
    return false;
  }
  FIds.push_back(Id);
  if (VirtualKey >= kVkNumpad0 && VirtualKey <= kVkNumpad0 + 9) {
    FKeypadKeys.push_back(
        {Id, Modifiers & (kModAlt | kModControl | kModShift | kModWin), VirtualKey - kVkNumpad0});
    UpdateKeypadHook(static_cast<HWND>(FWindow), FKeypadKeys);
  }
  return true;
}

void THotKeyWindow::Unregister(int Id) {
  if (const auto found = std::find(FIds.begin(), FIds.end(), Id); found != FIds.end()) {
    UnregisterHotKey(static_cast<HWND>(FWindow), Id);
    FIds.erase(found);
    if (std::erase_if(FKeypadKeys, [Id](const TKeypadHotKey& Key) { return Key.Id == Id; }) > 0) {
      UpdateKeypadHook(static_cast<HWND>(FWindow), FKeypadKeys);
    }
  }
}

}  // namespace Win32HotKeys
