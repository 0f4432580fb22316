#include "platform/hotkeys/GlobalHotKeys.h"

#include <QGuiApplication>

#include "platform/hotkeys/HotKeyAtoms.h"

namespace {

TGlobalHotKeysFactory& Factory() {
  static TGlobalHotKeysFactory factory;
  return factory;
}

class TNoGlobalHotKeys final : public TGlobalHotKeys {
 public:
  explicit TNoGlobalHotKeys(std::string Reason) : FReason(std::move(Reason)) {}
  uint16_t AddAtom(const std::string& Name) override { return FAtoms.Add(Name); }
  void DeleteAtom(uint16_t Atom) override { FAtoms.Delete(Atom); }
  bool Register(QWidget* /*Window*/, uint16_t /*Id*/, uint32_t /*Modifiers*/,
                uint32_t /*VirtualKey*/) override {
    return false;
  }
  void Unregister(QWidget* /*Window*/, uint16_t /*Id*/) override {}
  std::string Unavailable() const override { return FReason; }

 private:
  std::string FReason;
  THotKeyAtoms FAtoms;
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> NewNoGlobalHotKeys(std::string Reason) {
  return std::make_unique<TNoGlobalHotKeys>(std::move(Reason));
}

std::unique_ptr<TGlobalHotKeys> NewGlobalHotKeys() {
  if (Factory()) {
    return Factory()();
  }
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String(GlobalHotKeysPlatform())) {
    return NewNoGlobalHotKeys("the windows are on \"" + platform.toStdString() + "\", the hot keys need \"" +
                              GlobalHotKeysPlatform() + "\"");
  }
  return CreateGlobalHotKeys();
}

void SetGlobalHotKeysFactory(TGlobalHotKeysFactory Factory) {
  ::Factory() = std::move(Factory);
}
