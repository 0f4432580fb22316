/*
 * Picks the hot-key backend for new windows. A factory set by SetGlobalHotKeysFactory takes
 * precedence. Otherwise the build's backend is used when the toolkit's platform is the one it
 * serves, and a backend that reserves nothing, carrying the mismatch as its reason, is used when
 * it is not. Both of the system's paths are passed through WithDesktopShortcuts.
 */
#include "platform/hotkeys/GlobalHotKeys.h"

#include <QGuiApplication>

namespace {

TGlobalHotKeysFactory& Factory() {
  static TGlobalHotKeysFactory factory;
  return factory;
}

class TNoGlobalHotKeys final : public TGlobalHotKeys {
 public:
  explicit TNoGlobalHotKeys(std::string Reason) : FReason(std::move(Reason)) {}
  bool Register(int /*Number*/, const THotKeyCombination& /*Combination*/) override { return false; }
  void Unregister(int /*Number*/) override {}
  std::string Unavailable() const override { return FReason; }

 private:
  std::string FReason;
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> NewNoGlobalHotKeys(std::string Reason) {
  return std::make_unique<TNoGlobalHotKeys>(std::move(Reason));
}

std::unique_ptr<TGlobalHotKeys> NewGlobalHotKeys() {
  // An empty std::function tests false, so a cleared factory leads to the system's choice below.
  if (Factory()) {
    return Factory()();
  }
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String(GlobalHotKeysPlatform())) {
    return WithDesktopShortcuts(NewNoGlobalHotKeys("the windows are on \"" + platform.toStdString() +
                                                   "\", the hot keys need \"" + GlobalHotKeysPlatform() +
                                                   "\""));
  }
  return WithDesktopShortcuts(CreateGlobalHotKeys());
}

void SetGlobalHotKeysFactory(TGlobalHotKeysFactory Factory) {
  ::Factory() = std::move(Factory);
}
