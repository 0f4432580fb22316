// The control panel's hot keys: reserved for as long as the panel lives, and dispatched by its input
// context through the tables of HotKeyTables.
#include <string>

#include "app/ActionGuard.h"
#include "components/PictBtn.h"
#include "control/HotKeyTables.h"
#include "control/WControl.h"
#include "platform/GlobalHotKeys.h"
#include "platform/TouchButton.h"

void TFrmCntrl::RegisterHotKeys() {
  FHotKeys = NewGlobalHotKeys();
  FHotKeys->OnHotKey = [this](uint32_t id) { WMHotKey(id); };
  // A combination that another program holds is not reported: that key simply never arrives.
  for (int index = 1; index <= kHotKeyCount; ++index) {
    FHotKeyAtoms[index] = FHotKeys->AddAtom("tavendry" + std::to_string(index));
    const THotKeyCombination& combination = HotKeyCombination(index);
    FHotKeys->Register(this, FHotKeyAtoms[index], combination.Modifiers, combination.VirtualKey);
  }
}

void TFrmCntrl::ReleaseHotKeys() {
  if (!FHotKeys) {
    return;
  }
  for (int index = 1; index <= kHotKeyCount; ++index) {
    FHotKeys->Unregister(this, FHotKeyAtoms[index]);
    FHotKeys->DeleteAtom(FHotKeyAtoms[index]);
    FHotKeyAtoms[index] = 0;
  }
  FHotKeys.reset();
}

// Every row of the context whose key matches runs, in the table's order; a failure ends the handling.
// An action that opens a tool runs the tool's modal loop in here, and the keys pressed meanwhile are
// handled as messages of their own in the tool's context.
void TFrmCntrl::WMHotKey(uint32_t Id) {
  const auto id = static_cast<uint16_t>(Id & 0xFFFF);
  const int32_t context = FContext;
  RunAction([&] {
    for (const THotKeyRow& row : HotKeyRows(context)) {
      if (FHotKeyAtoms[row.Index] == id) {
        RunHotKeyRow(row);
      }
    }
  });
}

void TFrmCntrl::RunHotKeyRow(const THotKeyRow& Row) {
  switch (Row.Kind) {
    case THotKeyKind::Handler:
      (this->*Row.Handler)(this);
      break;
    case THotKeyKind::HandlerDown:
      (this->*Row.Handler)(this);
      (this->*Row.Button)->SetDown(true);
      break;
    case THotKeyKind::Click:
      (this->*Row.Button)->Click();
      break;
    case THotKeyKind::ClickDown:
      (this->*Row.Button)->Click();
      (this->*Row.Button)->SetDown(true);
      break;
    case THotKeyKind::ToolKey:
      if (TTouchButton* key = Row.ToolKey(); key->isEnabled()) {
        key->Click();
      }
      break;
    case THotKeyKind::ToolKeyUntested:
      Row.ToolKey()->Click();
      break;
  }
}
