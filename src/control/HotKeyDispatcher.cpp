#include "control/HotKeyDispatcher.h"

#include <string>

#include "control/HotKeyTables.h"
#include "control/WControl.h"
#include "core/ActionGuard.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "widgets/PictBtn.h"
#include "widgets/TouchButton.h"

THotKeyDispatcher::THotKeyDispatcher(TFrmCntrl& Panel) : FPanel(Panel) {
}

THotKeyDispatcher::~THotKeyDispatcher() {
  Release();
}

void THotKeyDispatcher::Reserve() {
  FHotKeys = NewGlobalHotKeys();
  FHotKeys->OnHotKey = [this](uint32_t id) { Dispatch(id); };
  for (int index = 1; index <= kHotKeyCount; ++index) {
    FAtoms[index] = FHotKeys->AddAtom("tavendry" + std::to_string(index));
    const THotKeyCombination& combination = HotKeyCombination(index);
    FHotKeys->Register(&FPanel, FAtoms[index], combination.Modifiers, combination.VirtualKey);
  }
}

void THotKeyDispatcher::Release() {
  if (!FHotKeys) {
    return;
  }
  for (int index = 1; index <= kHotKeyCount; ++index) {
    FHotKeys->Unregister(&FPanel, FAtoms[index]);
    FHotKeys->DeleteAtom(FAtoms[index]);
    FAtoms[index] = 0;
  }
  FHotKeys.reset();
}

// An action that opens a tool runs the tool's modal loop in here, and the keys pressed meanwhile are
// handled as messages of their own in the tool's context.
void THotKeyDispatcher::Dispatch(uint32_t Id) {
  const auto id = static_cast<uint16_t>(Id & 0xFFFF);
  const int32_t context = FPanel.Context();
  RunAction([&] {
    for (const THotKeyRow& row : HotKeyRows(context)) {
      if (FAtoms[row.Index] == id) {
        RunRow(row);
      }
    }
  });
}

void THotKeyDispatcher::RunRow(const THotKeyRow& Row) {
  switch (Row.Kind) {
    case THotKeyKind::Handler:
      (FPanel.*Row.Handler)(&FPanel);
      break;
    case THotKeyKind::HandlerDown:
      (FPanel.*Row.Handler)(&FPanel);
      (FPanel.*Row.Button)->SetDown(true);
      break;
    case THotKeyKind::Click:
      (FPanel.*Row.Button)->Click();
      break;
    case THotKeyKind::ClickDown:
      (FPanel.*Row.Button)->Click();
      (FPanel.*Row.Button)->SetDown(true);
      break;
    case THotKeyKind::ToolKey:
      if (TTouchButton* key = Row.ToolKey(); key != nullptr && key->isEnabled()) {
        key->Click();
      }
      break;
    case THotKeyKind::ToolKeyUntested:
      if (TTouchButton* key = Row.ToolKey(); key != nullptr) {
        key->Click();
      }
      break;
  }
}
