#pragma once

#include <QObject>

#include <memory>

class QWidget;
class TCalculatorWindow;
class TClockModel;
class TClockOperations;
class TClockWindow;
class TControlPanel;
class THotKeyDispatcher;
class TStandbyInput;
class TTimeEditor;
class TTimeSyncWatch;

// The running clock: its model, its four windows made in a fixed order (main window, control panel,
// time editor, calculator; each reads its place from the settings file), the operations every input
// runs, and the hot keys. The windows are wired here; none reaches another.
class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Shows what is on screen from the start: the main window with the face and the time of day already
  // drawn, then the control panel above it.
  void Show();
  // Brings the windows shown (and a tool that is open) to the front, restoring a minimised one.
  void Raise();

  TClockModel& Model() { return *FModel; }
  TClockOperations& Operations() { return *FOperations; }
  THotKeyDispatcher& HotKeys() { return *FHotKeys; }
  TStandbyInput& StandbyInput() { return *FStandbyInput; }
  TClockWindow& ClockWindow() { return *FClockWindow; }
  TControlPanel& Panel() { return *FPanel; }
  TTimeEditor& Editor() { return *FEditor; }
  TCalculatorWindow& Calculator() { return *FCalculator; }

 private:
  std::unique_ptr<TClockModel> FModel;
  std::unique_ptr<TStandbyInput> FStandbyInput;
  std::unique_ptr<TClockWindow> FClockWindow;
  std::unique_ptr<TControlPanel> FPanel;  // the panel and the tools are owned by the main window
  std::unique_ptr<TTimeEditor> FEditor;
  std::unique_ptr<TCalculatorWindow> FCalculator;
  std::unique_ptr<TClockOperations> FOperations;
  std::unique_ptr<THotKeyDispatcher> FHotKeys;
  std::unique_ptr<TTimeSyncWatch> FTimeSync;
  QMetaObject::Connection FRetryHotKeys;
  static constexpr int kSyncPollSeconds = 5;
  int FSecondsToSyncPoll = 0;  // the first second polls
};
