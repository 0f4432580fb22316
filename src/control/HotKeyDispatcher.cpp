#include "control/HotKeyDispatcher.h"

#include <cstdio>
#include <optional>
#include <string>

#include "calculator/CalculatorWindow.h"
#include "control/ClockOperations.h"
#include "control/HotKeyList.h"
#include "control/HotKeyTables.h"
#include "core/ActionGuard.h"
#include "core/ClockModel.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "timeentry/TimeEditor.h"
#include "widgets/ErrorBox.h"

namespace {

// F6: OK of the tools, and the key that closes an error box.
constexpr int kCloseKey = 18;

}  // namespace

THotKeyDispatcher::THotKeyDispatcher(TClockModel& Model, TClockOperations& Operations, TTimeEditor& Editor,
                                     TCalculatorWindow& Calculator)
    : FModel(Model), FOperations(Operations), FEditor(Editor), FCalculator(Calculator) {
}

THotKeyDispatcher::~THotKeyDispatcher() {
  Release();
}

void THotKeyDispatcher::Reserve() {
  FHotKeys = NewGlobalHotKeys();
  FHotKeys->OnHotKey = [this](int number) { Dispatch(number); };
  std::vector<int> held;
  for (int number = 1; number <= kHotKeyCount; ++number) {
    FHotKeys->Describe(number, HotKeyName(number), HotKeyDescription(number));
    if (!FHotKeys->Register(number, HotKeyCombination(number))) {
      held.push_back(number);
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
  for (int number = 1; number <= kHotKeyCount; ++number) {
    FHotKeys->Unregister(number);
  }
  FHotKeys.reset();
}

void THotKeyDispatcher::Dispatch(int Number) {
  if (Number == kCloseKey && CloseErrorBox()) {
    return;  // F6 closes an error box first, as it closes the tools
  }
  switch (FModel.Context()) {
    case TInputContext::ClockMode:
    case TInputContext::TimerMode:
      if (const std::optional<TOperation> operation = ModeKeyOperation(FModel.Mode(), Number)) {
        FOperations.Run(*operation);  // a mode's table holds only what that mode offers
      }
      break;
    case TInputContext::TimeEditor:
      if (const std::optional<TEditorKey> key = EditorKeyOf(Number)) {
        RunAction([&] { FEditor.PressKey(*key); });
      }
      break;
    case TInputContext::Calculator:
      if (const std::optional<TCalculatorKey> key = CalculatorKeyOf(Number)) {
        RunAction([&] { FCalculator.PressKey(*key); });
      }
      break;
  }
}
