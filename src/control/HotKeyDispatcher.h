#pragma once

#include <chrono>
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
  using TMoment = std::chrono::steady_clock::time_point;
  // How long a key that could not be had rests before it is tried again.
  static constexpr std::chrono::seconds kRetryPause{10};

  THotKeyDispatcher(TClockModel& Model, TClockOperations& Operations, TTimeEditor& Editor,
                    TCalculatorWindow& Calculator);
  ~THotKeyDispatcher();
  THotKeyDispatcher(const THotKeyDispatcher&) = delete;
  THotKeyDispatcher& operator=(const THotKeyDispatcher&) = delete;

  // Reserves the eighteen keys; a combination that another program holds simply never arrives. The keys
  // that could not be had are named once on standard error. Now is when this happens, for Retry.
  void Reserve(TMoment Now = std::chrono::steady_clock::now());
  // Gives every key back; reserving again afterwards is allowed.
  void Release();
  // Called on a tick that runs anyway: at most once per kRetryPause, tries again to reserve the keys that
  // could not be had (another program held them, the keyboard had no such key), and names on standard
  // error each one that now reaches the clock.
  void Retry(TMoment Now);

  // A pressed hot key, by its number 1 to 18, from the keyboard or from a command from outside (whether
  // or not the system let us reserve it): what it means in the present context runs inside the action
  // guard. An action that opens a tool runs the tool's modal loop in here, and the keys pressed meanwhile
  // are handled as calls of their own in the tool's context.
  void Dispatch(int Number);
  // The auto-repeat of a held key. A mode's operation runs once per press, so that its repeats do
  // nothing; in a tool, the repeats press the tool's key, except those of the key whose press opened the
  // tool (until it is pressed anew).
  void Repeat(int Number);

 private:
  void ReportReach(const std::vector<int>& Held, const std::vector<int>& Missing) const;
  void RunModeKey(int Number);
  void PressToolKey(int Number);  // while a tool is open

  TClockModel& FModel;
  TClockOperations& FOperations;
  TTimeEditor& FEditor;
  TCalculatorWindow& FCalculator;
  std::unique_ptr<TGlobalHotKeys> FHotKeys;
  std::vector<int> FUnreserved;  // the numbers that could not be had, tried again by Retry
  TMoment FLastTry;
  int FToolOpener = 0;  // the key whose press opened the tool that is open, until it is pressed anew
};

// What the hot keys cannot do, as one line for standard error; empty when every key was had. Unavailable
// is the backend's reason for having no system-wide keys at all (empty when it has them); Held lists
// the numbers of the keys that another program holds, Missing those that the keyboard has no key for.
std::string HotKeyReachText(const std::string& Unavailable, const std::vector<int>& Held,
                            const std::vector<int>& Missing = {});
