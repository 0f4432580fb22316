#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/audio/PeakDetector.h"

class QDialog;
class THotKeyDispatcher;
class QLabel;
class TClickArea;
class TLevelMeter;
class TPictureButton;
class TWaveIn;

// The control panel: the clock panel (target time, remaining display) laid over the timer panel
// (stand-by, start, stop, reset, time set, direction), the tabs between them and the calculator key.
// Its actions write the clock state and switch the main window's displays; the hot keys run the same
// actions, whether or not the panel is on screen.
class TFrmCntrl : public QWidget {
 public:
  static constexpr QSize kSize{285, 380};
  static constexpr QRgb kBackground = 0x2B2D2B;  // red 43, green 45, blue 43

  explicit TFrmCntrl(QWidget* Owner);
  ~TFrmCntrl() override;

  // Reads the panel's position, the audio start level and the input device from the settings file, lays
  // the clock panel over the timer panel and reserves the eighteen hot keys.
  void FormCreate();

  // A pressed hot key, by its identifier: runs what the key means in the present input context.
  void WMHotKey(uint32_t Id);
  // The identifiers of the hot keys, index 1 to 18 (0 unused).
  const std::array<uint16_t, 19>& HotKeyAtoms() const;
  // What runs the hot keys; commands from outside press keys and buttons through it.
  THotKeyDispatcher& HotKeys() { return *FHotKeys; }

  int32_t StartLevel() const { return FStartLevel; }
  int32_t InputDevNo() const { return FInputDevNo; }
  // Raised by the first stand-by, never cleared.
  bool Standby() const { return FStandby; }
  // 0 clock mode, 1 timer mode, 2 while the time editor is shown, 3 while the calculator is shown.
  int32_t Context() const { return FContext; }

  // Actions.
  void BTimerCUpBtnClick(QObject* Sender);
  void BTimerCDwnBtnClick(QObject* Sender);
  void AtimerStartBtnClick(QObject* Sender);
  void AtimerStopBtnClick(QObject* Sender);
  void AtimerResetBtnClick(QObject* Sender);
  void RemOffBtnClick(QObject* Sender);
  void RemTimeBtnClick(QObject* Sender);
  void RemSecBtnClick(QObject* Sender);
  void AtimerModeBtn1Click(QObject* Sender);  // to clock mode
  void AtimerModeBtn2Click(QObject* Sender);  // to timer mode
  void AtimerStbBtnClick(QObject* Sender);
  void AtimerTmSetBtnClick(QObject* Sender);
  void AlermTimeSetBtnClick(QObject* Sender);
  void NrKirikaeBtn2Click(QObject* Sender);

  // What the time editor's OK hands to the timer and to the target time: the "hh:mm:ss" text as shown
  // (hours may have three digits) and its value. A running timer goes on from the new value.
  void TakeTimerTime(const QString& Text, int64_t Ms);
  void TakeTargetTime(const QString& Text, int64_t Ms);

  // Controls, named as on the form.
  QWidget* MMPanel1 = nullptr;
  QWidget* ATimerControlPnl = nullptr;
  QLabel* Image1 = nullptr;
  TClickArea* AtimerModeBtn1 = nullptr;
  TPictureButton* AtimerStbBtn = nullptr;
  TPictureButton* AtimerStartBtn = nullptr;
  TPictureButton* AtimerStopBtn = nullptr;
  TPictureButton* AtimerResetBtn = nullptr;
  TPictureButton* AtimerTmSetBtn = nullptr;
  TPictureButton* BTimerCUpBtn = nullptr;
  TPictureButton* BTimerCDwnBtn = nullptr;
  QWidget* ClockCntlPnl = nullptr;
  QLabel* Image3 = nullptr;
  TClickArea* AtimerModeBtn2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* AlermTimeLbl = nullptr;
  TPictureButton* AlermTimeSetBtn = nullptr;
  QLabel* Label2 = nullptr;
  TPictureButton* RemOffBtn = nullptr;
  TPictureButton* RemTimeBtn = nullptr;
  TPictureButton* RemSecBtn = nullptr;
  QWidget* MMPanel2 = nullptr;
  QLabel* Image2 = nullptr;
  TPictureButton* NrKirikaeBtn2 = nullptr;
  TLevelMeter* StandbyMeter = nullptr;  // hidden until capture runs

  // Components: the stand-by's capture feeds the peak detector, which outlives it.
  TPeakDetector MMPeakDetect1;
  std::unique_ptr<TWaveIn> MMWaveIn1;

 protected:
  // The panel lives as long as the program: a close request (Alt+F4, the window manager) is refused.
  // The program ends through its main window.
  void closeEvent(QCloseEvent* Event) override;

 private:
  static constexpr QRect kStandbyMeterPlace{12, 60, 14, 66};

  void CreateTimerPanel(qreal Dpr);
  void CreateClockPanel(qreal Dpr);
  void CreateCalculatorStrip(qreal Dpr);
  // The time editor on an "hh:mm:ss" label: preset from the label in white, shown modally, and on OK
  // the edited text and its value are returned. A label that does not read as h:m:s fails with
  // EConvertError before the editor opens.
  std::optional<std::pair<QString, int64_t>> EditTime(const QLabel* TimeText);
  // Runs Show, which shows a tool modally, with the given input context, which the hot keys follow; the
  // context before it comes back afterwards.
  void ShowToolModal(int32_t Context, const std::function<void()>& Show);
  // Which remaining display the main window shows: the date and weekday (mode 0) or the remaining time.
  void ShowRemaining(int32_t Mode);

  int32_t FContext = 0;
  bool FStandby = false;
  int32_t FStartLevel = 0;
  int32_t FInputDevNo = 0;
  std::unique_ptr<THotKeyDispatcher> FHotKeys;
};

extern TFrmCntrl* FrmCntrl;
