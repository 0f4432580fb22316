#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TCalculatorWindow;
class TClockModel;
class TClockOperations;
class TGlobalHotKeys;
class TTimeEditor;

// The eighteen hot keys: reserved on the system's backend for as long as the dispatcher lives, and
// dispatched by the clock's input context through the tables of HotKeyTables: in clock and timer mode
// to an operation, while a tool is open to that tool's key.
class THotKeyDispatcher {
 public:
  THotKeyDispatcher(TClockModel& Model, TClockOperations& Operations, TTimeEditor& Editor,
                    TCalculatorWindow& Calculator, QWidget& Window);
  ~THotKeyDispatcher();
  THotKeyDispatcher(const THotKeyDispatcher&) = delete;
  THotKeyDispatcher& operator=(const THotKeyDispatcher&) = delete;

  // Reserves the eighteen keys; a combination that another program holds simply never arrives. The keys
  // that could not be had are named once on standard error.
  void Reserve();
  // Gives every key and identifier back; reserving again afterwards is allowed.
  void Release();

  // A pressed hot key, by its identifier.
  void Dispatch(uint32_t Id);
  // A key given by its number, 1 to 18, whether or not the system let us reserve it (what commands from
  // outside press): what it means in the present context runs inside the action guard.
  void DispatchKey(int Index);

  // The identifiers of the hot keys, index 1 to 18 (0 unused).
  const std::array<uint16_t, 19>& Atoms() const { return FAtoms; }

 private:
  void ReportReach(const std::vector<int>& Held) const;

  TClockModel& FModel;
  TClockOperations& FOperations;
  TTimeEditor& FEditor;
  TCalculatorWindow& FCalculator;
  QWidget& FWindow;
  std::unique_ptr<TGlobalHotKeys> FHotKeys;
  std::array<uint16_t, 19> FAtoms{};
};

// What the hot keys cannot do, as one line for standard error; empty when every key was had. Unavailable
// is the backend's reason for having no system-wide keys at all (empty when it has them); Held lists
// the indexes of the keys that another program holds.
std::string HotKeyReachText(const std::string& Unavailable, const std::vector<int>& Held);
