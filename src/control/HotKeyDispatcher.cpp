#include "control/HotKeyDispatcher.h"

#include <cstdio>
#include <string>

#include "control/HotKeyTables.h"
#include "control/WControl.h"
#include "core/ActionGuard.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "widgets/PictBtn.h"

THotKeyDispatcher::THotKeyDispatcher(TFrmCntrl& Panel) : FPanel(Panel) {
}

THotKeyDispatcher::~THotKeyDispatcher() {
  Release();
}

void THotKeyDispatcher::Reserve() {
  FHotKeys = NewGlobalHotKeys();
  FHotKeys->OnHotKey = [this](uint32_t id) { Dispatch(id); };
  std::vector<int> held;
  for (int index = 1; index <= kHotKeyCount; ++index) {
    FAtoms[index] = FHotKeys->AddAtom("tavendry" + std::to_string(index));
    const THotKeyCombination& combination = HotKeyCombination(index);
    if (!FHotKeys->Register(&FPanel, FAtoms[index], combination.Modifiers, combination.VirtualKey)) {
      held.push_back(index);
    }
  }
  ReportReach(held);
}

void THotKeyDispatcher::ReportReach(const std::vector<int>& Held) const {
  const std::string text = HotKeyReachText(FHotKeys->Unavailable(), Held);
  if (!text.empty()) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

std::string HotKeyReachText(const std::string& Unavailable, const std::vector<int>& Held) {
  if (!Unavailable.empty()) {
    return "tavendry: no system-wide hot keys (" + Unavailable +
           "); work the clock with \"tavendry --send key F2\" and the like (see tavendry --help)";
  }
  if (Held.empty()) {
    return {};
  }
  std::string names;
  for (const int index : Held) {
    names += (names.empty() ? "" : ", ") + std::string(HotKeyName(index));
  }
  return "tavendry: another program holds these hot keys, which do not reach the clock: " + names +
         " (the others work; \"tavendry --send key NAME\" presses any of them)";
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
  for (int index = 1; index <= kHotKeyCount && id != 0; ++index) {
    if (FAtoms[index] == id) {
      DispatchKey(index);
      return;
    }
  }
}

void THotKeyDispatcher::DispatchKey(int Index) {
  const int32_t context = FPanel.Context();
  RunAction([&] {
    for (const THotKeyRow& row : HotKeyRows(context)) {
      if (row.Index == Index) {
        RunRow(row);
      }
    }
  });
}

void THotKeyDispatcher::RunRows(std::span<const THotKeyRow> Rows) {
  RunAction([&] {
    for (const THotKeyRow& row : Rows) {
      RunRow(row);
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
      Row.ToolKey();
      break;
  }
}
