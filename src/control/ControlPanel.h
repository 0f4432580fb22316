#pragma once

#include <QObject>
#include <QWidget>

#include <map>

#include "control/ClockOperations.h"
#include "core/ClockModel.h"

class QLabel;
class TClickArea;
class TLevelMeter;
class TPictureButton;
class TStandbyInput;

// The control panel: the clock panel (target time, remaining display) laid over the timer panel
// (stand-by, start, stop, reset, time set, direction), the tabs between them and the calculator key.
// It shows the clock model; its keys choose operations, which the application runs.
class TControlPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{285, 380};

  // Places the panel from the settings file. Its level meter shows the stand-by input.
  TControlPanel(const TClockModel& Model, TStandbyInput& StandbyInput, QWidget* Owner);
  ~TControlPanel() override;

  // An operation has run through, from whichever input: its key is latched where it is one of a set of
  // latching keys.
  void ShowOperationRan(TOperation Operation);

 signals:
  // A key or a tab of the panel was clicked.
  void OperationChosen(TOperation Operation);

 protected:
  // The panel lives as long as the program: a close request (Alt+F4, the window manager) is refused.
  // The program ends through its main window.
  void closeEvent(QCloseEvent* Event) override;

 private:
  void CreateTimerPanel(qreal Dpr, TStandbyInput& StandbyInput);
  void CreateClockPanel(qreal Dpr);
  void CreateCalculatorStrip(qreal Dpr);
  // Clicking the control chooses the operation; a key of a latching set is latched when it has run.
  template <class TControl>
  void Choosing(TControl* Control, TOperation Operation);
  void ShowModel(TClockFields Fields);
  // Latches the key of what the timer does: START while it runs, STANDBY while a stand-by holds, else STOP.
  void ShowTimerRun();

  const TClockModel& FModel;
  QWidget* FPanels = nullptr;  // the timer panel, the clock panel laid over it
  QWidget* FTimerPanel = nullptr;
  TLevelMeter* FStandbyMeter = nullptr;  // hidden until capture runs
  int32_t FStartLevel = 0;               // marked on the meter while the sound start is armed
  QWidget* FClockPanel = nullptr;
  QLabel* FTargetTime = nullptr;
  std::map<TOperation, TPictureButton*> FLatchingKeys;
};
