// Hot keys on Windows: RegisterHotKey on a message-only window of the backend's own, under the caller's
// number as the hot key's identifier; WM_HOTKEY gives the number back. Numbers above the identifiers
// Windows leaves to applications (0xBFFF) cannot be registered.
#include <QMetaObject>
#include <QObject>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/win32/HotKeysWin32Core.h"
#include "platform/hotkeys/win32/Win32KeyCodes.h"

namespace {

class TGlobalHotKeysWin32 final : public TGlobalHotKeys {
 public:
  TGlobalHotKeysWin32() : FWindow([this](int Number) { Deliver(Number); }) {}

  bool Register(int Number, const THotKeyCombination& Combination) override {
    return FWindow.Register(Number, Win32KeyCodes::ModifierFlags(Combination),
                            Win32KeyCodes::VirtualKey(Combination));
  }

  void Unregister(int Number) override { FWindow.Unregister(Number); }

  std::string Unavailable() const override {
    return FWindow.Made() ? std::string() : std::string("Windows made no window for the hot keys");
  }

 private:
  // Handed on as a queued call, as the X11 backend does: an action that opens a modal window then runs
  // its loop from the event loop, not from inside the window procedure.
  void Deliver(int Number) {
    QMetaObject::invokeMethod(
        &FContext,
        [this, Number] {
          if (OnHotKey) {
            OnHotKey(Number);
          }
        },
        Qt::QueuedConnection);
  }

  QObject FContext;  // owns the queued deliveries: none arrives after the backend is gone
  Win32HotKeys::THotKeyWindow FWindow;
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> CreateGlobalHotKeys() {
  return std::make_unique<TGlobalHotKeysWin32>();
}

const char* GlobalHotKeysPlatform() {
  return "windows";
}
