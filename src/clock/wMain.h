#pragma once

#include <QWidget>

#include <memory>

#include "app/ClockState.h"
#include "app/WindowPlacement.h"

class QLabel;
class TSVATimer;

// The main clock window: the time of day over the clock face, the timer display and the remaining time.
// It owns the clock state and the two thread timers that drive its ticks.
class TFrmMain : public QWidget {
 public:
  static constexpr QSize kOuterSize{300, 320};

  explicit TFrmMain(QWidget* Parent = nullptr);
  ~TFrmMain() override;

  // Reads the window's position from the settings file and starts the clock tick.
  void FormCreate();
  // Asked before the window closes: stops the clock tick. The window always closes.
  void FormCloseQuery(bool& CanClose);

  void ClockTimerTimer(QObject* Sender);

  TClockState& State() { return FState; }
  const TClockState& State() const { return FState; }

  // Controls, named as on the form.
  QLabel* TimeDspLbl = nullptr;
  TSVATimer* ClockTimer = nullptr;
  TSVATimer* StopWTimer = nullptr;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  TClockState FState;
  TOuterSizeKeeper FOuterSize{kOuterSize};
};

extern TFrmMain* FrmMain;
