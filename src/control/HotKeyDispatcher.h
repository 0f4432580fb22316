#pragma once

#include <memory>
#include <string>
#include <vector>

class TCalculatorWindow;
class TClockModel;
class TClockOperations;
class TGlobalHotKeys;
class TTimeEditor;

// The eighteen hot keys: reserved on the system's backend under their key numbers (HotKeyList) for as
// long as the dispatcher lives, and dispatched by the clock's input context through the tables of
// HotKeyTables: in clock and timer mode to an operation, while a tool is open to that tool's key.
class THotKeyDispatcher {
 public:
  THotKeyDispatcher(TClockModel& Model, TClockOperations& Operations, TTimeEditor& Editor,
                    TCalculatorWindow& Calculator);
  ~THotKeyDispatcher();
  THotKeyDispatcher(const THotKeyDispatcher&) = delete;
  THotKeyDispatcher& operator=(const THotKeyDispatcher&) = delete;

  // Reserves the eighteen keys; a combination that another program holds simply never arrives. The keys
  // that could not be had are named once on standard error.
  void Reserve();
  // Gives every key back; reserving again afterwards is allowed.
  void Release();

  // A pressed hot key, by its number 1 to 18, from the keyboard or from a command from outside (whether
  // or not the system let us reserve it): what it means in the present context runs inside the action
  // guard. An action that opens a tool runs the tool's modal loop in here, and the keys pressed meanwhile
  // are handled as calls of their own in the tool's context.
  void Dispatch(int Number);

 private:
  void ReportReach(const std::vector<int>& Held) const;

  TClockModel& FModel;
  TClockOperations& FOperations;
  TTimeEditor& FEditor;
  TCalculatorWindow& FCalculator;
  std::unique_ptr<TGlobalHotKeys> FHotKeys;
};

// What the hot keys cannot do, as one line for standard error; empty when every key was had. Unavailable
// is the backend's reason for having no system-wide keys at all (empty when it has them); Held lists
// the numbers of the keys that another program holds.
std::string HotKeyReachText(const std::string& Unavailable, const std::vector<int>& Held);
