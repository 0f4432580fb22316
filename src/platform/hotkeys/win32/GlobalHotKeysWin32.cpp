// Hot keys on Windows: RegisterHotKey on the panel's window; WM_HOTKEY is picked out of the toolkit's
// native event stream.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/win32/HotKeysWin32Core.h"

namespace {

class TGlobalHotKeysWin32 final : public TGlobalHotKeys, private QAbstractNativeEventFilter {
 public:
  TGlobalHotKeysWin32() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~TGlobalHotKeysWin32() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  uint16_t AddAtom(const std::string& Name) override { return Win32HotKeys::AddAtom(Name); }
  void DeleteAtom(uint16_t Atom) override { Win32HotKeys::DeleteAtom(Atom); }

  bool Register(QWidget* Window, uint16_t Id, uint32_t Modifiers, uint32_t VirtualKey) override {
    void* handle = reinterpret_cast<void*>(Window->winId());
    if (!Win32HotKeys::Register(handle, Id, Modifiers, VirtualKey)) {
      return false;
    }
    if (std::find(FWindows.begin(), FWindows.end(), handle) == FWindows.end()) {
      FWindows.push_back(handle);
    }
    return true;
  }

  void Unregister(QWidget* Window, uint16_t Id) override {
    Win32HotKeys::Unregister(reinterpret_cast<void*>(Window->winId()), Id);
  }

 private:
  bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override {
    if (EventType != "windows_generic_MSG") {
      return false;
    }
    for (void* window : FWindows) {
      if (const std::optional<uint16_t> id = Win32HotKeys::HotKeyOf(Message, window)) {
        // Handed on as a queued call, as the X11 backend does: an action that opens a modal window then
        // runs its loop from the event loop, not from inside this filter.
        QMetaObject::invokeMethod(
            &FContext,
            [this, hotKey = *id] {
              if (OnHotKey) {
                OnHotKey(hotKey);
              }
            },
            Qt::QueuedConnection);
        *Result = 0;
        return true;
      }
    }
    return false;
  }

  std::vector<void*> FWindows;
  QObject FContext;  // owns the queued deliveries: none arrives after the backend is gone
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> CreateGlobalHotKeys() {
  return std::make_unique<TGlobalHotKeysWin32>();
}

const char* GlobalHotKeysPlatform() {
  return "windows";
}
