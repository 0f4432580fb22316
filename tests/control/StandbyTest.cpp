// The stand-by key with the stand-in wave input: what the panel does around the capture, which opens off
// the main thread, and the sound start that a stand-by arms.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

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

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Frames of stereo silence with a 1 kHz tone of Amplitude from frame Onset on.
std::vector<int16_t> ToneFrom(size_t Frames, size_t Onset, int16_t Amplitude) {
  std::vector<int16_t> samples(2 * Frames, 0);
  for (size_t frame = Onset; frame < Frames; ++frame) {
    const int16_t sample = (frame - Onset) % 48 < 24 ? Amplitude : static_cast<int16_t>(-Amplitude);
    samples[2 * frame] = samples[2 * frame + 1] = sample;
  }
  return samples;
}

enum class TPress { Mouse, HotKey, Command };

const char* PressName(TPress Press) {
  return Press == TPress::Mouse ? "mouse" : Press == TPress::HotKey ? "hot key" : "command";
}

class StandbyTest : public TAppFixture {
 protected:
  StandbyTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~StandbyTest() override { SetActionErrorReport(FPreviousReport); }

  // The forms anew, from this settings file.
  void Recreate(const std::string& Settings) { Restart(Settings); }
  static TFakeWaveIn& WaveIn() { return *TFakeWaveIn::Current(); }
  void PressStandby(TPress Press) {
    switch (Press) {
      case TPress::Mouse:
        ClickOnPanel("StandbyKey");
        break;
      case TPress::HotKey:
        TFakeGlobalHotKeys::Current()->Press(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
        break;
      case TPress::Command:
        Operations().Run(TOperation::Standby);
        break;
    }
  }
  // Timer mode with the timer running at 12.4 s (12.3 s and a tick), its display showing it.
  void RunningTimer() {
    ClickOnPanel("TimerModeTab");
    ClickOnPanel("StartKey");
    SetTimer(12300);
    Clock().StopwatchTick();
  }
  // Which of the three run keys is latched: "start", "stop", "standby", or "" for none or more than one.
  QString LatchedRunKey() {
    const bool start = PanelKeyDown("StartKey");
    const bool stop = PanelKeyDown("StopKey");
    const bool standby = PanelKeyDown("StandbyKey");
    if (start + stop + standby != 1) {
      return {};
    }
    return start ? QStringLiteral("start") : stop ? QStringLiteral("stop") : QStringLiteral("standby");
  }
  TLevelMeter* Meter() { return Control<TLevelMeter>(Panel(), "StandbyMeter"); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
};

TEST_F(StandbyTest, SettingsAreReadAtCreationWithoutOpening) {
  Recreate("[TRIGGER]\nSTARTLEVEL=-42\nAUTOSTART=1\nHOLDMS=25\n[Main]\nInputDevNo=3\n");
  EXPECT_EQ(WaveIn().DeviceId(), 3);
  EXPECT_EQ(App().StandbyInput().StartLevel(), -42);
  EXPECT_TRUE(App().StandbyInput().AutoStart());
  EXPECT_EQ(App().StandbyInput().HoldMs(), 25);
  EXPECT_EQ(WaveIn().Starts, 0);
  EXPECT_NE(WaveIn().Output, nullptr);
  EXPECT_FALSE(Model().Standby());
  EXPECT_FALSE(Shown(Panel(), "StandbyMeter"));

  Recreate("[TRIGGER]\n[Main]\n");
  EXPECT_EQ(WaveIn().DeviceId(), 0);
  EXPECT_EQ(App().StandbyInput().StartLevel(), -60);
  EXPECT_FALSE(App().StandbyInput().AutoStart());
  EXPECT_EQ(App().StandbyInput().HoldMs(), 10);
}

// By the mouse, Ctrl+keypad 7 and a command alike.
TEST_F(StandbyTest, StandbyWhileRunningStopsTheTimerKeepsItsValueAndStartsCaptureOnce) {
  for (const TPress press : {TPress::Mouse, TPress::HotKey, TPress::Command}) {
    SCOPED_TRACE(PressName(press));
    Recreate("");
    RunningTimer();
    const QString shown = LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths");
    PressStandby(press);
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_EQ(Model().TimerMs(), 12400);
    EXPECT_EQ(LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"), shown);
    EXPECT_EQ(LatchedRunKey(), "standby");
    EXPECT_TRUE(Model().Standby());
    QTRY_VERIFY(App().StandbyInput().Capturing());
    QTRY_VERIFY(Shown(Panel(), "StandbyMeter"));
    EXPECT_EQ(Model().Trigger(), TTriggerState::Off);

    // A second stand-by only stops the timer again.
    ClickOnPanel("StartKey");
    EXPECT_FALSE(Model().Standby());
    PressStandby(press);
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_EQ(LatchedRunKey(), "standby");
    QTest::qWait(20);
    EXPECT_EQ(WaveIn().Starts, 1);
    EXPECT_EQ(WaveIn().Opens, 1);
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
  }
}

// The failure is shown once; the timer is stopped and no capture runs, so STOP is latched and the status
// says no stand-by, whichever way the stand-by came.
TEST_F(StandbyTest, FailingCaptureIsShownOnceAndLatchesStop) {
  const std::string text =
      "Audio input device 7 cannot be opened: only device 0 is present. PortAudio: Invalid device.";
  for (const TPress press : {TPress::Mouse, TPress::HotKey, TPress::Command}) {
    SCOPED_TRACE(PressName(press));
    Recreate("[Main]\nInputDevNo=7\n");
    FErrors.clear();
    WaveIn().SetFailure(text);
    RunningTimer();
    PressStandby(press);
    QTRY_COMPARE(FErrors, QStringList{QString::fromStdString(text)});
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_FALSE(Model().Standby());
    EXPECT_FALSE(Model().Running());
    EXPECT_FALSE(App().StandbyInput().Capturing());
    EXPECT_FALSE(Shown(Panel(), "StandbyMeter"));
    EXPECT_EQ(LatchedRunKey(), "stop");
    EXPECT_EQ(Model().TimerMs(), 12400);

    // The device came back: the next stand-by captures.
    WaveIn().SetFailure(std::nullopt);
    PressStandby(press);
    QTRY_VERIFY(App().StandbyInput().Capturing());
    EXPECT_EQ(LatchedRunKey(), "standby");
    EXPECT_EQ(FErrors.size(), 1);
  }
}

// A held stand-by key tries the device once per press, not at each of its repeats.
TEST_F(StandbyTest, HeldStandbyKeyTriesTheDeviceOncePerPress) {
  Recreate("[Main]\nInputDevNo=7\n");
  WaveIn().SetFailure("Audio input device 7 cannot be opened.");
  ClickOnPanel("TimerModeTab");
  PressStandby(TPress::HotKey);
  for (int i = 0; i < 20; ++i) {
    TFakeGlobalHotKeys::Current()->Repeat(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
  }
  QTRY_COMPARE(FErrors.size(), 1);
  EXPECT_EQ(WaveIn().Starts, 1);
  PressStandby(TPress::HotKey);
  QTRY_COMPARE(FErrors.size(), 2);
  EXPECT_EQ(WaveIn().Starts, 2);
  EXPECT_EQ(LatchedRunKey(), "stop");
}

// A device whose open hangs: the stand-by returns at once, the clock goes on, and after the time limit the
// stand-by fails with a clear error; while the hung open has not returned no other begins, and once it
// has, the next stand-by opens afresh.
TEST_F(StandbyTest, AnOpenThatHangsFailsAfterTheTimeLimitWhileTheClockGoesOn) {
  App().StandbyInput().SetOpenTimeout(std::chrono::milliseconds(1000));
  ClickOnPanel("TimerModeTab");
  TFakeWaveIn& hanging = WaveIn();
  hanging.Hold();
  PressStandby(TPress::HotKey);
  EXPECT_TRUE(App().StandbyInput().Opening());
  EXPECT_EQ(LatchedRunKey(), "standby");
  // The main thread is free: the clock's ticks and a time set go through meanwhile.
  const int64_t before = Model().TimerMs();
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:00:05"), 5000});
  EXPECT_NE(Model().TimerMs(), before);
  QTRY_COMPARE_WITH_TIMEOUT(FErrors.size(), 1, 5000);
  EXPECT_EQ(FErrors[0].toStdString(),
            "Audio input device 0 does not answer: the audio system did not open it within 1 s.");
  EXPECT_EQ(LatchedRunKey(), "stop");
  EXPECT_FALSE(Model().Standby());

  PressStandby(TPress::Mouse);
  QTRY_COMPARE(FErrors.size(), 2);
  EXPECT_TRUE(FErrors[1].contains(QStringLiteral("still does not answer"))) << FErrors[1].toStdString();
  EXPECT_EQ(LatchedRunKey(), "stop");

  hanging.Release();
  QTRY_VERIFY(QTest::qWaitFor(
      [&] {
        PressStandby(TPress::Command);
        return QTest::qWaitFor([&] { return App().StandbyInput().Capturing(); }, 200);
      },
      5000));
  EXPECT_EQ(LatchedRunKey(), "standby");
  EXPECT_EQ(WaveIn().Opens, 1);
}

TEST_F(StandbyTest, MeterShowsTheCapturedLevelOnlyOnTheTimerPanel) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StandbyKey");
  QTRY_VERIFY(Shown(Panel(), "StandbyMeter"));
  // -20 dBFS on the left, -26 dBFS on the right.
  std::vector<int16_t> samples(2 * 2048, 0);
  samples[100] = 3277;
  samples[301] = -1642;
  WaveIn().Feed(samples);
  QTRY_COMPARE(Meter()->accessibleName(), QStringLiteral("Input level -20 dB"));
  EXPECT_NEAR(Meter()->Levels().second, -26.0, 0.05);

  ClickOnPanel("ClockModeTab");
  EXPECT_FALSE(Meter()->isVisible());
  ClickOnPanel("TimerModeTab");
  EXPECT_TRUE(Meter()->isVisible());
}

// The sound start with the stand-in input: a tone fed with its first sample 250 ms back.
class SoundStartTest : public StandbyTest {
 protected:
  static constexpr int64_t kBackMs = 250;
  void Arm() {
    PressStandby(TPress::HotKey);
    QTRY_COMPARE(Model().Trigger(), TTriggerState::Armed);
  }
  // Silence, then the tone from frame 1000 of a buffer that began kBackMs ago.
  static void SoundBegan(int16_t Amplitude = 8000) {
    WaveIn().Feed(std::vector<int16_t>(2 * 2048, 0));
    WaveIn().Feed(ToneFrom(2048, 1000, Amplitude),
                  NowNs() - kBackMs * 1'000'000 - 1000 * 1'000'000'000LL / 48000);
  }
};

TEST_F(SoundStartTest, ArmedStandbyStartsTheTimerBackdatedToTheFirstLoudSample) {
  for (const TCountDirection direction : {TCountDirection::Up, TCountDirection::Down}) {
    SCOPED_TRACE(direction == TCountDirection::Up ? "up" : "down");
    Recreate("[TRIGGER]\nAUTOSTART=1\nSTARTLEVEL=-30\n");
    ClickOnPanel("TimerModeTab");
    ClickOnPanel(direction == TCountDirection::Up ? "CountUpKey" : "CountDownKey");
    SetTimer(10000);
    Arm();
    EXPECT_EQ(Meter()->accessibleName(), QStringLiteral("Input level silence, armed at -30 dB"));
    EXPECT_EQ(Meter()->Mark(), std::optional<double>(-30.0));
    SoundBegan();
    QTRY_VERIFY(Model().Running());
    const int64_t moved =
        direction == TCountDirection::Up ? Model().TimerMs() - 10000 : 10000 - Model().TimerMs();
    EXPECT_GE(moved, kBackMs);
    EXPECT_LT(moved, kBackMs + 100);  // the test's own delay between the feed and the start
    EXPECT_EQ(LatchedRunKey(), "start");
    EXPECT_FALSE(Model().Standby());
    EXPECT_EQ(Model().Trigger(), TTriggerState::Fired);
    EXPECT_EQ(Meter()->Mark(), std::nullopt);
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();

    // Sound does nothing more until the next stand-by, which arms again.
    ClickOnPanel("StopKey");
    SoundBegan();
    QTest::qWait(50);
    EXPECT_FALSE(Model().Running());
    Arm();
    SoundBegan();
    QTRY_VERIFY(Model().Running());
  }
}

// Quiet sound, a click shorter than the hold, a start by hand while armed, the sound start off.
TEST_F(SoundStartTest, WhatDoesNotStartTheTimer) {
  Recreate("[TRIGGER]\nAUTOSTART=1\nSTARTLEVEL=-30\nHOLDMS=10\n");
  ClickOnPanel("TimerModeTab");
  Arm();
  WaveIn().Feed(ToneFrom(2048, 0, 516));  // -36 dBFS: 6 dB under the level
  std::vector<int16_t> click(2 * 2048, 0);
  for (size_t frame = 100; frame < 100 + 5 * 48; ++frame) {  // 5 ms
    click[2 * frame + 1] = 16000;
  }
  WaveIn().Feed(click);
  WaveIn().Feed(std::vector<int16_t>(2 * 2048, 0));
  QTest::qWait(50);
  EXPECT_FALSE(Model().Running());
  EXPECT_EQ(Model().Trigger(), TTriggerState::Armed);

  ClickOnPanel("StartKey");
  EXPECT_EQ(Model().Trigger(), TTriggerState::Off);
  ClickOnPanel("StopKey");
  SoundBegan();
  QTest::qWait(50);
  EXPECT_FALSE(Model().Running());

  Recreate("[TRIGGER]\nAUTOSTART=0\nSTARTLEVEL=-30\n");
  ClickOnPanel("TimerModeTab");
  PressStandby(TPress::HotKey);
  QTRY_VERIFY(App().StandbyInput().Capturing());
  SoundBegan();
  QTest::qWait(50);
  EXPECT_FALSE(Model().Running());
  EXPECT_EQ(Model().Trigger(), TTriggerState::Off);
  EXPECT_EQ(Meter()->Mark(), std::nullopt);
  EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
}

// Keys that cannot be used: one error at the stand-by, which changes nothing; unread with the sound start
// off.
TEST_F(SoundStartTest, UnusableKeysAreOneErrorAtStandbyAndArmNothing) {
  struct TCase {
    const char* Settings;
    const char* Error;
  };
  const TCase cases[] = {
      {"AUTOSTART=1\nSTARTLEVEL=-97\n",
       "[TRIGGER] STARTLEVEL=-97 is outside -96 to 0 dBFS: the sound start is not armed."},
      {"AUTOSTART=1\nSTARTLEVEL=1\n",
       "[TRIGGER] STARTLEVEL=1 is outside -96 to 0 dBFS: the sound start is not armed."},
      {"AUTOSTART=1\nHOLDMS=-1\n", "[TRIGGER] HOLDMS=-1 is below 0: the sound start is not armed."},
      {"AUTOSTART=0\nSTARTLEVEL=-200\n", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Settings);
    Recreate(std::string("[TRIGGER]\n") + c.Settings);
    FErrors.clear();
    RunningTimer();
    PressStandby(TPress::HotKey);
    QTest::qWait(20);
    if (c.Error == nullptr) {
      EXPECT_TRUE(FErrors.isEmpty());
      EXPECT_TRUE(Model().Standby());
      continue;
    }
    EXPECT_EQ(FErrors, QStringList{QString::fromLatin1(c.Error)});
    EXPECT_EQ(Model().Trigger(), TTriggerState::Off);
    EXPECT_FALSE(Model().Standby());
    EXPECT_TRUE(Model().Running());
    EXPECT_EQ(WaveIn().Starts, 0);
    EXPECT_EQ(LatchedRunKey(), "start");
  }
}

}  // namespace
