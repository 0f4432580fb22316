#include "platform/hotkeys/GlobalHotKeys.h"

namespace {

TGlobalHotKeysFactory& Factory() {
  static TGlobalHotKeysFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<TGlobalHotKeys> NewGlobalHotKeys() {
  return Factory() ? Factory()() : CreateGlobalHotKeys();
}

void SetGlobalHotKeysFactory(TGlobalHotKeysFactory Factory) {
  ::Factory() = std::move(Factory);
}
