// The stand-by key with the stand-in wave input: what the panel does around the capture.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "FakeGlobalHotKeys.h"
#include "FakeWaveIn.h"
#include "QtPrinters.h"
#include "control/StandbyInput.h"
#include "core/ActionGuard.h"
#include "platform/audio/PeakDetector.h"
#include "timer/SVATimer.h"
#include "widgets/ClickArea.h"
#include "widgets/LevelMeter.h"
#include "widgets/PictureButton.h"

namespace {

class StandbyTest : public TAppFixture {
 protected:
  StandbyTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~StandbyTest() override { SetActionErrorReport(FPreviousReport); }

  // The forms anew, from this settings file.
  void Recreate(const std::string& Settings) { Restart(Settings); }
  static TFakeWaveIn& WaveIn() { return *TFakeWaveIn::Current(); }
  static void CtrlKeypad(int Digit) {
    TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_0 + Digit),
                                         Qt::ControlModifier | Qt::KeypadModifier);
  }
  void PressStandby(bool ByHotKey) {
    if (ByHotKey) {
      CtrlKeypad(7);
    } else {
      ClickOnPanel("StandbyKey");
    }
  }
  // Timer mode with the timer running at 12.4 s (12.3 s and a tick), its display showing it.
  void RunningTimer() {
    ClickOnPanel("TimerModeTab");
    ClickOnPanel("StartKey");
    SetTimer(12300);
    Clock().StopwatchTick();
  }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
};

TEST_F(StandbyTest, DeviceNumberAndStartLevelAreReadAtCreationWithoutOpening) {
  Recreate("[TRIGGER]\nSTARTLEVEL=-42\n[Main]\nInputDevNo=3\n");
  EXPECT_EQ(WaveIn().DeviceId(), 3);
  EXPECT_EQ(App().StandbyInput().StartLevel(), -42);
  EXPECT_EQ(WaveIn().Starts, 0);
  EXPECT_NE(WaveIn().Output, nullptr);
  EXPECT_FALSE(Model().Standby());
  EXPECT_FALSE(Shown(Panel(), "StandbyMeter"));

  Recreate("[TRIGGER]\n[Main]\n");
  EXPECT_EQ(WaveIn().DeviceId(), 0);
  EXPECT_EQ(App().StandbyInput().StartLevel(), -60);
}

// By the mouse and by Ctrl+keypad 7 alike.
TEST_F(StandbyTest, StandbyWhileRunningStopsTheTimerKeepsItsValueAndStartsCaptureOnce) {
  for (const bool byHotKey : {false, true}) {
    SCOPED_TRACE(byHotKey ? "hot key" : "mouse");
    Recreate("");
    RunningTimer();
    const QString shown = LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths");
    PressStandby(byHotKey);
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_EQ(Model().TimerMs(), 12400);
    EXPECT_EQ(LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"), shown);
    EXPECT_TRUE(PanelKeyDown("StandbyKey"));
    EXPECT_FALSE(PanelKeyDown("StartKey") || PanelKeyDown("StopKey"));
    EXPECT_TRUE(Model().Standby());
    EXPECT_TRUE(WaveIn().Capturing());
    EXPECT_TRUE(Shown(Panel(), "StandbyMeter"));

    // A second stand-by only stops the timer again.
    ClickOnPanel("StartKey");
    PressStandby(byHotKey);
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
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
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_TRUE(Model().Standby());
    EXPECT_FALSE(WaveIn().Capturing());
    EXPECT_FALSE(Shown(Panel(), "StandbyMeter"));
    EXPECT_EQ(PanelKeyDown("StandbyKey"), !byHotKey);
    EXPECT_EQ(Model().TimerMs(), 12400);

    // The device came back: the next stand-by captures.
    WaveIn().Failure.reset();
    PressStandby(byHotKey);
    EXPECT_TRUE(WaveIn().Capturing());
    EXPECT_TRUE(PanelKeyDown("StandbyKey"));
    EXPECT_EQ(FErrors.size(), 1);
  }
}

// A held stand-by key tries the device once per press, not at each of its repeats.
TEST_F(StandbyTest, HeldStandbyKeyTriesTheDeviceOncePerPress) {
  Recreate("[Main]\nInputDevNo=7\n");
  WaveIn().Failure = "Audio input device 7 cannot be opened.";
  ClickOnPanel("TimerModeTab");
  CtrlKeypad(7);
  for (int i = 0; i < 20; ++i) {
    TFakeGlobalHotKeys::Current()->Repeat(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
  }
  EXPECT_EQ(WaveIn().Starts, 1);
  EXPECT_EQ(FErrors.size(), 1);
  CtrlKeypad(7);
  EXPECT_EQ(WaveIn().Starts, 2);
  EXPECT_TRUE(Model().Standby());
}

TEST_F(StandbyTest, MeterShowsTheCapturedLevelOnlyOnTheTimerPanel) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StandbyKey");
  ASSERT_TRUE(Shown(Panel(), "StandbyMeter"));
  // -20 dBFS on the left, -26 dBFS on the right.
  std::vector<int16_t> samples(2 * 2048, 0);
  samples[100] = 3277;
  samples[301] = -1642;
  WaveIn().Output->Process(samples.data(), 2048);
  QTRY_COMPARE(Control<TLevelMeter>(Panel(), "StandbyMeter")->accessibleName(),
               QStringLiteral("Input level -20 dB"));
  EXPECT_NEAR(Control<TLevelMeter>(Panel(), "StandbyMeter")->Levels().second, -26.0, 0.05);

  ClickOnPanel("ClockModeTab");
  EXPECT_FALSE(Control<TLevelMeter>(Panel(), "StandbyMeter")->isVisible());
  ClickOnPanel("TimerModeTab");
  EXPECT_TRUE(Control<TLevelMeter>(Panel(), "StandbyMeter")->isVisible());
}

}  // namespace
