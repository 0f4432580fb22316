// The stand-by key with the stand-in wave input: what the panel does around the capture.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "FakeGlobalHotKeys.h"
#include "FakeWaveIn.h"
#include "FormsFixture.h"
#include "QtPrinters.h"
#include "core/ActionGuard.h"
#include "timer/SVATimer.h"
#include "widgets/ClickArea.h"
#include "widgets/LevelMeter.h"
#include "widgets/PictBtn.h"

namespace {

class StandbyTest : public TFormsFixture {
 protected:
  StandbyTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~StandbyTest() override { SetActionErrorReport(FPreviousReport); }

  // The forms anew, from this settings file.
  void Recreate(const std::string& Settings) {
    DestroyForms();
    FDir.WriteSettings(Settings);
    CreateForms();
    ShowForms();
  }
  static TFakeWaveIn& WaveIn() { return *TFakeWaveIn::Current(); }
  static void CtrlKeypad(int Digit) {
    TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_0 + Digit),
                                         Qt::ControlModifier | Qt::KeypadModifier);
  }
  static void PressStandby(bool ByHotKey) {
    if (ByHotKey) {
      CtrlKeypad(7);
    } else {
      QTest::mouseClick(FrmCntrl->AtimerStbBtn, Qt::LeftButton);
    }
  }
  // Timer mode with the timer running at 12.4 s (12.3 s and a tick), its display showing it.
  static void RunningTimer() {
    QTest::mouseClick(FrmCntrl->AtimerModeBtn2, Qt::LeftButton);
    QTest::mouseClick(FrmCntrl->AtimerStartBtn, Qt::LeftButton);
    State().FTimerMs = 12300;
    FrmMain->StopWTimerTimer(nullptr);
  }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
};

TEST_F(StandbyTest, DeviceNumberAndStartLevelAreReadAtCreationWithoutOpening) {
  Recreate("[TRIGGER]\nSTARTLEVEL=-42\n[Main]\nInputDevNo=3\n");
  EXPECT_EQ(WaveIn().DeviceId(), 3);
  EXPECT_EQ(FrmCntrl->StartLevel(), -42);
  EXPECT_EQ(WaveIn().Starts, 0);
  EXPECT_EQ(WaveIn().Output, &FrmCntrl->MMPeakDetect1);
  EXPECT_FALSE(FrmCntrl->Standby());
  EXPECT_FALSE(Shown(FrmCntrl->StandbyMeter));

  Recreate("[TRIGGER]\n[Main]\n");
  EXPECT_EQ(WaveIn().DeviceId(), 0);
  EXPECT_EQ(FrmCntrl->StartLevel(), -60);
}

// By the mouse and by Ctrl+keypad 7 alike.
TEST_F(StandbyTest, StandbyWhileRunningStopsTheTimerKeepsItsValueAndStartsCaptureOnce) {
  for (const bool byHotKey : {false, true}) {
    SCOPED_TRACE(byHotKey ? "hot key" : "mouse");
    Recreate("");
    RunningTimer();
    const QString shown = FrmMain->StopWDspLbl->text() + FrmMain->StopWDspMsLbl->text();
    PressStandby(byHotKey);
    EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
    EXPECT_EQ(State().FTimerMs, 12400);
    EXPECT_EQ(FrmMain->StopWDspLbl->text() + FrmMain->StopWDspMsLbl->text(), shown);
    EXPECT_TRUE(FrmCntrl->AtimerStbBtn->Down());
    EXPECT_FALSE(FrmCntrl->AtimerStartBtn->Down() || FrmCntrl->AtimerStopBtn->Down());
    EXPECT_TRUE(FrmCntrl->Standby());
    EXPECT_TRUE(WaveIn().Capturing());
    EXPECT_TRUE(Shown(FrmCntrl->StandbyMeter));

    // A second stand-by only stops the timer again.
    QTest::mouseClick(FrmCntrl->AtimerStartBtn, Qt::LeftButton);
    PressStandby(byHotKey);
    EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
    EXPECT_EQ(WaveIn().Starts, 2);
    EXPECT_EQ(WaveIn().Opens, 1);
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
  }
}

// One guard, at the outside: the failure is shown once and ends the action, so the hot key does not go on
// to latch the key; the mouse latched it before the action ran, as a pressed key does.
TEST_F(StandbyTest, FailingCaptureIsShownOnceAndLeavesTheTimerStoppedInStandby) {
  const std::string text =
      "Audio input device 7 cannot be opened: only device 0 is present. PortAudio: Invalid device.";
  for (const bool byHotKey : {false, true}) {
    SCOPED_TRACE(byHotKey ? "hot key" : "mouse");
    Recreate("[Main]\nInputDevNo=7\n");
    FErrors.clear();
    WaveIn().Failure = text;
    RunningTimer();
    PressStandby(byHotKey);
    EXPECT_EQ(FErrors, QStringList{QString::fromStdString(text)});
    EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
    EXPECT_TRUE(FrmCntrl->Standby());
    EXPECT_FALSE(WaveIn().Capturing());
    EXPECT_FALSE(Shown(FrmCntrl->StandbyMeter));
    EXPECT_EQ(FrmCntrl->AtimerStbBtn->Down(), !byHotKey);
    EXPECT_EQ(State().FTimerMs, 12400);

    // The device came back: the next stand-by captures.
    WaveIn().Failure.reset();
    PressStandby(byHotKey);
    EXPECT_TRUE(WaveIn().Capturing());
    EXPECT_TRUE(FrmCntrl->AtimerStbBtn->Down());
    EXPECT_EQ(FErrors.size(), 1);
  }
}

TEST_F(StandbyTest, MeterShowsTheCapturedLevelOnlyOnTheTimerPanel) {
  QTest::mouseClick(FrmCntrl->AtimerModeBtn2, Qt::LeftButton);
  QTest::mouseClick(FrmCntrl->AtimerStbBtn, Qt::LeftButton);
  ASSERT_TRUE(Shown(FrmCntrl->StandbyMeter));
  // -20 dBFS on the left, -26 dBFS on the right.
  std::vector<int16_t> samples(2 * 2048, 0);
  samples[100] = 3277;
  samples[301] = -1642;
  WaveIn().Output->Process(samples.data(), 2048);
  QTRY_COMPARE(FrmCntrl->StandbyMeter->accessibleName(), QStringLiteral("Input level -20 dB"));
  EXPECT_NEAR(FrmCntrl->StandbyMeter->Levels().second, -26.0, 0.05);

  QTest::mouseClick(FrmCntrl->AtimerModeBtn1, Qt::LeftButton);
  EXPECT_FALSE(FrmCntrl->StandbyMeter->isVisible());
  QTest::mouseClick(FrmCntrl->AtimerModeBtn2, Qt::LeftButton);
  EXPECT_TRUE(FrmCntrl->StandbyMeter->isVisible());
}

}  // namespace
