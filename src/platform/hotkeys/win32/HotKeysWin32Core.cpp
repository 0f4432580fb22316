#include "platform/hotkeys/win32/HotKeysWin32Core.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <utility>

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
  return true;
}

void THotKeyWindow::Unregister(int Id) {
  if (const auto found = std::find(FIds.begin(), FIds.end(), Id); found != FIds.end()) {
    UnregisterHotKey(static_cast<HWND>(FWindow), Id);
    FIds.erase(found);
  }
}

}  // namespace Win32HotKeys
