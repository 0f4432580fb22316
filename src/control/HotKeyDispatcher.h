#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

class TFrmCntrl;
class TGlobalHotKeys;
struct THotKeyRow;

// The panel's eighteen hot keys: reserved on the system's backend under their key numbers (HotKeyList) for
// as long as the dispatcher lives, and dispatched by the panel's input context through the tables of
// HotKeyTables. The panel keeps the handlers and the context; this class only connects keys to them.
class THotKeyDispatcher {
 public:
  explicit THotKeyDispatcher(TFrmCntrl& Panel);
  ~THotKeyDispatcher();
  THotKeyDispatcher(const THotKeyDispatcher&) = delete;
  THotKeyDispatcher& operator=(const THotKeyDispatcher&) = delete;

  // Reserves the eighteen keys; a combination that another program holds simply never arrives. The keys
  // that could not be had are named once on standard error.
  void Reserve();
  // Gives every key back; reserving again afterwards is allowed.
  void Release();

  // A pressed hot key, by its number 1 to 18, from the keyboard or from a command from outside (whether or
  // not the system let us reserve it): every row of the present context whose key matches runs, in the
  // table's order, inside one action guard; a failure ends the handling of that key.
  void Dispatch(int Number);
  // Rows of the panel, run as a hot key runs its rows, inside one action guard.
  void RunRows(std::span<const THotKeyRow> Rows);

 private:
  void RunRow(const THotKeyRow& Row);
  void ReportReach(const std::vector<int>& Held) const;

  TFrmCntrl& FPanel;
  std::unique_ptr<TGlobalHotKeys> FHotKeys;
};

// What the hot keys cannot do, as one line for standard error; empty when every key was had. Unavailable
// is the backend's reason for having no system-wide keys at all (empty when it has them); Held lists
// the indexes of the keys that another program holds.
std::string HotKeyReachText(const std::string& Unavailable, const std::vector<int>& Held);
