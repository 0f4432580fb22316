/*
 * Reserves the eighteen hot keys on the global hot key backend and routes each press and repeat by
 * the clock model's input context. In clock or timer mode a press goes through ModeKeyOperation to
 * an operation that TClockOperations runs; otherwise it goes to the open time editor or calculator
 * as one of its keys. Reserve sorts the keys it could not register into those another program
 * holds and those the keyboard lacks, and reports them once; Retry tries them again no sooner than
 * kRetryPause apart. FToolOpener, shared by RunModeKey, Dispatch and Repeat, keeps the repeats of
 * the key that opened a tool out of that tool.
 */
#include "control/HotKeyDispatcher.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "calculator/CalculatorWindow.h"
#include "control/ClockOperations.h"
#include "control/HotKeyList.h"
#include "control/HotKeyTables.h"
#include "core/ActionGuard.h"
#include "core/ClockModel.h"
#include "core/Finally.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "timeentry/TimeEditor.h"
#include "widgets/ErrorBox.h"

namespace {

// F6: OK of the tools, and the key that closes an error box.
constexpr int kCloseKey = 18;

// Joins the names with ", ": {3, 16} gives "Ctrl+KP7, Ctrl+Left", and an empty list gives an empty
// string.
std::string KeyNames(const std::vector<int>& Numbers) {
  std::string names;
  for (const int number : Numbers) {
    names += (names.empty() ? "" : ", ") + std::string(HotKeyName(number));
  }
  return names;
}

}  // namespace

THotKeyDispatcher::THotKeyDispatcher(TClockModel& Model, TClockOperations& Operations, TTimeEditor& Editor,
                                     TCalculatorWindow& Calculator)
    : FModel(Model), FOperations(Operations), FEditor(Editor), FCalculator(Calculator) {
}

THotKeyDispatcher::~THotKeyDispatcher() {
  Release();
}

// A fresh backend replaces any earlier one, and FUnreserved is cleared so that it lists only this
// round's failures.
void THotKeyDispatcher::Reserve(TMoment Now) {
  FHotKeys = NewGlobalHotKeys();
  FHotKeys->OnHotKey = [this](int number) { Dispatch(number); };
  FHotKeys->OnHotKeyRepeat = [this](int number) { Repeat(number); };
  FUnreserved.clear();
  std::vector<int> held;
  std::vector<int> missing;
  for (int number = 1; number <= kHotKeyCount; ++number) {
    FHotKeys->Describe(number, HotKeyName(number), HotKeyDescription(number));
    // A failed key is sorted by whether the keyboard has the combination at all: if it does,
    // another program holds it; if not, there is no such key.
    if (!FHotKeys->Register(number, HotKeyCombination(number))) {
      FUnreserved.push_back(number);
      (FHotKeys->HasKey(HotKeyCombination(number)) ? held : missing).push_back(number);
    }
  }
  // The retry pause counts from this reservation, so the first Retry that tries again comes at
  // least kRetryPause later.
  FLastTry = Now;
  ReportReach(held, missing);
  if (!FHotKeys->Unavailable().empty()) {
    FUnreserved.clear();  // nothing can be had here, however often it is tried
  }
}

void THotKeyDispatcher::ReportReach(const std::vector<int>& Held, const std::vector<int>& Missing) const {
  const std::string text = HotKeyReachText(FHotKeys->Unavailable(), Held, Missing);
  if (!text.empty()) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

std::string HotKeyReachText(const std::string& Unavailable, const std::vector<int>& Held,
                            const std::vector<int>& Missing) {
  if (!Unavailable.empty()) {
    return "tavendry: no system-wide hot keys (" + Unavailable +
           "); work the clock with \"tavendry --send key F2\" and the like (see tavendry --help)";
  }
  if (Held.empty() && Missing.empty()) {
    return {};
  }
  std::string text = "tavendry:";
  if (!Held.empty()) {
    text += " another program holds these hot keys, which do not reach the clock: " + KeyNames(Held) + ";";
  }
  if (!Missing.empty()) {
    text += " the keyboard has no key for these hot keys: " + KeyNames(Missing) + ";";
  }
  // Drops the ";" of the last clause so that the hint follows it: Held {3} alone ends "...:
  // Ctrl+KP7 (the others work; ...)".
  text.pop_back();
  return text + " (the others work; \"tavendry --send key NAME\" presses any of them)";
}

// Returns when nothing is reserved, nothing is left to try, or the pause has not passed. With the
// 10 s pause, a call 7 s after the last try does nothing, and one at 12 s tries again and restarts
// the pause. A key that now registers leaves the list, so it is reported only once.
void THotKeyDispatcher::Retry(TMoment Now) {
  if (!FHotKeys || FUnreserved.empty() || Now - FLastTry < kRetryPause) {
    return;
  }
  FLastTry = Now;
  std::vector<int> still;
  for (const int number : FUnreserved) {
    if (FHotKeys->Register(number, HotKeyCombination(number))) {
      std::fprintf(stderr, "tavendry: the hot key %s can be had now and reaches the clock\n",
                   HotKeyName(number));
    } else {
      still.push_back(number);
    }
  }
  FUnreserved = std::move(still);
}

// Unregisters all eighteen numbers, not only those that were had. The early return makes a second
// call, such as the destructor's after an explicit Release, do nothing.
void THotKeyDispatcher::Release() {
  if (!FHotKeys) {
    return;
  }
  for (int number = 1; number <= kHotKeyCount; ++number) {
    FHotKeys->Unregister(number);
  }
  FHotKeys.reset();
  FUnreserved.clear();
}

// The order matters: F6 closing an error box comes before any context, then mode keys, then tool
// keys.
void THotKeyDispatcher::Dispatch(int Number) {
  if (Number == kCloseKey && CloseErrorBox()) {
    return;  // F6 closes an error box first, as it closes the tools
  }
  // The context is read at each press, so a key pressed inside a tool's modal loop arrives as a
  // call of its own with the tool's context.
  const TInputContext context = FModel.Context();
  if (context == TInputContext::ClockMode || context == TInputContext::TimerMode) {
    RunModeKey(Number);
    return;
  }
  if (Number == FToolOpener) {
    FToolOpener = 0;  // pressed anew: from now on it is the tool's key, repeats included
  }
  PressToolKey(Number);
}

// Holding F5 (key 14) in clock mode opens the calculator, and RunModeKey sets FToolOpener to 14
// while it is open. So Repeat(14) returns here instead of pressing "=". A fresh press of F5 clears
// FToolOpener in Dispatch, and its repeats then press "=".
void THotKeyDispatcher::Repeat(int Number) {
  const TInputContext context = FModel.Context();
  if (context == TInputContext::ClockMode || context == TInputContext::TimerMode || Number == FToolOpener) {
    return;
  }
  PressToolKey(Number);
}

// A number that has no operation in the present mode does nothing. std::exchange keeps the outer
// opener so that a nested open restores it. TFinally restores it even when Run throws.
void THotKeyDispatcher::RunModeKey(int Number) {
  if (const std::optional<TOperation> operation = ModeKeyOperation(FModel.Mode(), Number)) {
    // While the operation runs a tool's modal loop, the repeats of this key are not the tool's.
    const int outer = std::exchange(FToolOpener, Number);
    const TFinally restore([&] { FToolOpener = outer; });
    FOperations.Run(*operation);  // a mode's table holds only what that mode offers
  }
}

// In the time editor context the number goes to the editor's keys, and in any other non-mode
// context to the calculator's keys. A number without a key there is ignored, and each press runs
// through RunAction.
void THotKeyDispatcher::PressToolKey(int Number) {
  if (FModel.Context() == TInputContext::TimeEditor) {
    if (const std::optional<TEditorKey> key = EditorKeyOf(Number)) {
      RunAction([&] { FEditor.PressKey(*key); });
    }
  } else if (const std::optional<TCalculatorKey> key = CalculatorKeyOf(Number)) {
    RunAction([&] { FCalculator.PressKey(*key); });
  }
}
