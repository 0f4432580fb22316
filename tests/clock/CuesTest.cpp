/*
 * Tests the cues set in the settings file's [CUES] and [SYNC] sections: amber and red digits near
 * the end of a countdown or of the remaining time, overtime past zero, a flash at zero, counting
 * to the target's next occurrence, a timer kept running in clock mode, and the sync lamp.
 * CueRulesTest reads the rules straight from the file. CuesTest calls Restart with a settings
 * text, then drives the clock through Operations, the stopwatch tick and a fake local clock.
 * TimeSyncTest checks how the kernel's reading becomes a sync state and that the watch signals
 * only changes.
 */
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "AppFixture.h"
#include "FakeLocalClock.h"
#include "clock/ClockWindow.h"
#include "control/ClockOperations.h"
#include "core/ClockModel.h"
#include "core/CueRules.h"
#include "core/Settings.h"
#include "core/TimeText.h"
#include "platform/TimeSync.h"
#include "remote/ClockStatus.h"
#include "timer/SVATimer.h"
#include "widgets/Lamp.h"

namespace {

// Expected label colours; kLimeGreen is the remaining display's colour when no cue applies.
const QColor kWhite(Qt::white);
const QColor kAmber(0xFF, 0xB3, 0x00);
const QColor kRed(0xFF, 0x3B, 0x30);
const QColor kLimeGreen(0x00, 0xFF, 0x00);

QColor TextColour(const QWidget& Window, const char* Name) {
  return Control(Window, Name)->palette().color(QPalette::WindowText);
}

QString StatusOf(const TClockModel& Model, const char* Name) {
  for (const TStatusField& field : ClockStatus(Model)) {
    if (field.Name == QLatin1String(Name)) {
      return StatusValueText(field);
    }
  }
  return QStringLiteral("<none>");
}

// Thresholds in the file are seconds and come back as milliseconds (60 becomes 60000). Bad values
// fall back: -5 and "ten" give 0, a flash of 999999 s is capped at 86,400,000 ms (one day), and
// OVERTIME=2 reads as off.
TEST(CueRulesTest, EachCueIsOffUnlessTheSettingsFileTurnsItOn) {
  const TWorkingDir dir;
  EXPECT_EQ(ReadCueRules(TIniFile(SettingsFilePath())), TCueRules{});
  dir.WriteSettings(
      "[CUES]\nWARNAT=60\nDANGERAT=10\nFLASH=3\nOVERTIME=1\nNEXTDAY=1\nKEEPRUNNING=1\n[SYNC]\nLAMP=1\n");
  const TCueRules all = ReadCueRules(TIniFile(SettingsFilePath()));
  EXPECT_EQ(all, (TCueRules{60000, 10000, 3000, true, true, true, true}));
  dir.WriteSettings("[CUES]\nWARNAT=-5\nDANGERAT=ten\nFLASH=999999\nOVERTIME=2\n");
  EXPECT_EQ(ReadCueRules(TIniFile(SettingsFilePath())),
            (TCueRules{0, 0, 86'400'000, false, false, false, false}));
}

// The clock with cues from its settings file, driven through the model and the tick seams.
class CuesTest : public TAppFixture {
 protected:
  // The order counts: timer mode and the count direction are set before the time, and the
  // countdown starts last.
  void StartCountdown(int64_t Ms) {
    Operations().Run(TOperation::ToTimerMode);
    Operations().Run(TOperation::CountDown);
    SetTimer(Ms);
    Operations().Run(TOperation::Start);
  }
  // One period is 100 ms of timer time: a 200 ms countdown reads zero after two periods and
  // +00:00:00.1 after three.
  void Step(int Periods = 1) {
    for (int i = 0; i < Periods; ++i) {
      Clock().StopwatchTick();
    }
  }
  QString TimerShown() { return LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"); }
  // The clock tick at a time of day; the tick acts only on a new second, so a tick at the second before
  // goes first.
  void TickAt(TFakeLocalClock& Clock, int Hour, int Minute, int Second) {
    // The previous second wraps within the minute, so TickAt(11, 58, 0) ticks at 11:58:59 first;
    // either way the second tick falls in a new second and acts.
    Clock.SetTime(Hour, Minute, (Second + 59) % 60);
    this->Clock().ClockTick();
    Clock.SetTime(Hour, Minute, Second);
    this->Clock().ClockTick();
  }
};

// WARNAT=2 and DANGERAT=1 become 2000 ms and 1000 ms, and each cue starts when the time reaches
// its threshold.
TEST_F(CuesTest, ACountdownTurnsAmberThenRedAtItsThresholds) {
  Restart("[CUES]\nWARNAT=2\nDANGERAT=1\n");
  StartCountdown(2300);
  struct TStep {
    int Periods;
    TCue Cue;
    QColor Colour;
  };
  // From 2300 ms: two periods leave 2100 (no cue), the third reaches 2000 (amber), nine more leave
  // 1100 (still amber), the next reaches 1000 (red), and ten more bring it to zero, still red.
  for (const TStep step :
       {TStep{0, TCue::None, kWhite}, TStep{2, TCue::None, kWhite}, TStep{1, TCue::Warning, kAmber},
        TStep{9, TCue::Warning, kAmber}, TStep{1, TCue::Danger, kRed}, TStep{10, TCue::Danger, kRed}}) {
    Step(step.Periods);
    SCOPED_TRACE(Model().TimerMs());
    EXPECT_EQ(Model().TimerCue(), step.Cue);
    EXPECT_EQ(TextColour(Clock(), "TimerHms"), step.Colour);
    EXPECT_EQ(TextColour(Clock(), "TimerTenths"), step.Colour);
  }
  // While a cue is shown, the status reports it and the digits carry an accessible description.
  EXPECT_EQ(StatusOf(Model(), "cue"), QStringLiteral("danger"));
  EXPECT_FALSE(Control(Clock(), "TimerHms")->accessibleDescription().isEmpty());
  // Stopped, or counting up, the digits are as usual.
  Operations().Run(TOperation::Stop);
  EXPECT_EQ(TextColour(Clock(), "TimerHms"), kWhite);
  Operations().Run(TOperation::CountUp);
  Operations().Run(TOperation::Start);
  EXPECT_EQ(TextColour(Clock(), "TimerHms"), kWhite);
  EXPECT_TRUE(Control(Clock(), "TimerHms")->accessibleDescription().isEmpty());
}

// With no [CUES] section, a 300 ms countdown stays white and, one period past zero, stops at zero
// counting up, with no overtime.
TEST_F(CuesTest, WithoutCuesACountdownKeepsItsColoursAndEndsAsDesigned) {
  StartCountdown(300);
  Step(3);
  EXPECT_EQ(TextColour(Clock(), "TimerHms"), kWhite);
  EXPECT_EQ(Model().TimerCue(), TCue::None);
  Step();  // below zero: stopped, counting up, at zero
  EXPECT_FALSE(Model().Running());
  EXPECT_EQ(Model().Direction(), TCountDirection::Up);
  EXPECT_EQ(TimerShown(), QStringLiteral("00:00:00.0"));
  EXPECT_FALSE(Model().Overtime());
  EXPECT_EQ(StatusOf(Model(), "overtime"), QStringLiteral("no"));
}

TEST_F(CuesTest, OvertimeCountsOnPastZeroInRedWithASign) {
  Restart("[CUES]\nOVERTIME=1\n");
  QSignalSpy ended(&Model(), &TClockModel::CountdownEnded);
  StartCountdown(200);
  Step(2);
  EXPECT_EQ(TimerShown(), QStringLiteral("00:00:00.0"));
  EXPECT_FALSE(Model().Overtime());
  // With OVERTIME on, the period that would go below zero keeps the timer running and counts on
  // from zero with a plus sign.
  Step();  // 100 ms past zero
  EXPECT_TRUE(Model().Overtime());
  EXPECT_TRUE(Model().Running());
  EXPECT_TRUE(PanelKeyDown("StartKey"));
  EXPECT_EQ(TimerShown(), QStringLiteral("+00:00:00.1"));
  EXPECT_EQ(TextColour(Clock(), "TimerHms"), kRed);
  // One period plus 122 more make 123 periods, 12.3 s past zero; CountdownEnded is never emitted
  // during overtime.
  Step(122);
  EXPECT_EQ(TimerShown(), QStringLiteral("+00:00:12.3"));
  EXPECT_EQ(StatusOf(Model(), "timer"), QStringLiteral("+00:00:12.3"));
  EXPECT_EQ(StatusOf(Model(), "overtime"), QStringLiteral("yes"));
  EXPECT_EQ(ended.count(), 0);
  // A stop holds the overtime; a reset ends it.
  Operations().Run(TOperation::Stop);
  // Step(0) runs no tick, so the reading is exactly what Stop left.
  Step(0);
  EXPECT_EQ(TimerShown(), QStringLiteral("+00:00:12.3"));
  EXPECT_EQ(TextColour(Clock(), "TimerHms"), kRed);
  Operations().Run(TOperation::Reset);
  EXPECT_FALSE(Model().Overtime());
  EXPECT_EQ(TimerShown(), QStringLiteral("00:00:00.0"));
  EXPECT_EQ(TextColour(Clock(), "TimerHms"), kWhite);
}

TEST_F(CuesTest, TheDigitsFlashForTheirTimeWhenACountdownReachesZero) {
  // FLASH=1 is 1000 ms; the 100 ms countdown ends on its second period.
  Restart("[CUES]\nFLASH=1\n");
  StartCountdown(100);
  Step(2);  // ended: stopped at zero
  EXPECT_FALSE(Model().Running());
  // Red and dark by turns, then the digits as before; only the order is asserted, not the durations.
  QList<QColor> colours{TextColour(Clock(), "TimerHms")};
  // Polls every 20 ms for up to 10 s, recording each change of colour and stopping once the digits
  // are white again.
  for (int waited = 0; waited < 10'000 && colours.back() != kWhite; waited += 20) {
    QTest::qWait(20);
    if (TextColour(Clock(), "TimerHms") != colours.back()) {
      colours << TextColour(Clock(), "TimerHms");
    }
  }
  ASSERT_GE(colours.size(), 3);
  EXPECT_EQ(colours.front(), kRed);
  EXPECT_NE(colours[1], kRed);  // dark in between
  EXPECT_EQ(colours.back(), kWhite);
  EXPECT_EQ(colours.count(kWhite), 1);
}

TEST_F(CuesTest, TheRemainingDisplayIsCuedAgainstTheTarget) {
  // Against a 12:00:00 target: 120 s left is uncued, 60 s and 11 s are amber, 10 s and 1 s are
  // red.
  Restart("[CUES]\nWARNAT=60\nDANGERAT=10\n");
  TFakeLocalClock clock;
  Clock().SetLocalClock(clock);
  Operations().Run(TOperation::SetTarget, {QStringLiteral("12:00:00"), HmsToMs(12, 0, 0)});
  Operations().Run(TOperation::RemainingHms);
  struct TCase {
    int Minute, Second;
    TCue Cue;
    QColor Colour;
  };
  for (const TCase c : {TCase{58, 0, TCue::None, kLimeGreen}, TCase{59, 0, TCue::Warning, kAmber},
                        TCase{59, 49, TCue::Warning, kAmber}, TCase{59, 50, TCue::Danger, kRed},
                        TCase{59, 59, TCue::Danger, kRed}}) {
    TickAt(clock, 11, c.Minute, c.Second);
    SCOPED_TRACE(LabelText(Clock(), "Remaining").toStdString());
    EXPECT_EQ(Model().RemainingCue(), c.Cue);
    EXPECT_EQ(TextColour(Clock(), "Remaining"), c.Colour);
  }
  Operations().Run(TOperation::RemainingOff);
  EXPECT_EQ(Model().RemainingCue(), TCue::None);
}

TEST_F(CuesTest, NextDayCountsToTheTargetsNextOccurrence) {
  TFakeLocalClock clock;
  for (const bool nextDay : {false, true}) {
    SCOPED_TRACE(nextDay);
    // Each round restarts the app, so the fake clock is attached again afterwards.
    Restart(nextDay ? "[CUES]\nNEXTDAY=1\n" : "");
    Clock().SetLocalClock(clock);
    Operations().Run(TOperation::SetTarget, {QStringLiteral("00:00:00"), 0});
    Operations().Run(TOperation::RemainingSeconds);
    // Ten seconds before midnight, a 00:00:00 target has passed today; only with NEXTDAY does it
    // count to the coming midnight.
    TickAt(clock, 23, 59, 50);
    EXPECT_EQ(LabelText(Clock(), "Remaining"), nextDay ? QStringLiteral("10") : QString());
  }
}

TEST_F(CuesTest, KeepRunningLeavesTheTimerRunningInClockMode) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    Restart(keep ? "[CUES]\nKEEPRUNNING=1\n" : "");
    // Without KEEPRUNNING, going to clock mode stops the countdown at 01:00; with it, ten periods
    // run unseen and 00:59 shows on return.
    StartCountdown(60'000);
    Operations().Run(TOperation::ToClockMode);
    EXPECT_EQ(Model().Running(), keep);
    EXPECT_EQ(Clock().StopwatchTimer().Enabled(), keep);
    if (keep) {
      Step(10);  // the stopwatch runs on unseen
    }
    Operations().Run(TOperation::ToTimerMode);
    EXPECT_EQ(TimerShown(), keep ? QStringLiteral("00:00:59.0") : QStringLiteral("00:01:00.0"));
  }
}

TEST(TimeSyncTest, TheKernelsMaximumErrorDecides) {
  struct TCase {
    long MaxErrorUs;
    TSyncState State;
  };
  // Below 16,000,000 µs of maximum error the clock counts as synchronised; from that value on it
  // does not. The estimated error passes through unchanged.
  for (const TCase c :
       {TCase{0, TSyncState::Synchronised}, TCase{15'999'999, TSyncState::Synchronised},
        TCase{16'000'000, TSyncState::NotSynchronised}, TCase{16'384'000, TSyncState::NotSynchronised}}) {
    const TTimeSyncState state = KernelTimeSync({c.MaxErrorUs, 1234});
    EXPECT_EQ(state.State, c.State) << c.MaxErrorUs;
    EXPECT_EQ(state.EstimatedErrorUs, 1234);
  }
}

TEST(TimeSyncTest, TheWatchTellsChangesOnly) {
  std::optional<TTimeSyncState> kernel = TTimeSyncState{TSyncState::Synchronised, 500};
  TTimeSyncWatch watch([&] { return kernel; });
  QSignalSpy changed(&watch, &TTimeSyncWatch::Changed);
  // The first poll signals because it sets the state; the identical second poll does not.
  watch.Poll();
  watch.Poll();
  EXPECT_EQ(changed.count(), 1);
  kernel = TTimeSyncState{TSyncState::NotSynchronised, 500};
  watch.Poll();
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(watch.State().State, TSyncState::NotSynchronised);
}

TEST_F(CuesTest, TheSyncLampShowsTheStateOnlyWhenTurnedOn) {
  // Without LAMP=1 under [SYNC] there is no SyncLamp widget at all.
  EXPECT_EQ(Clock().findChild<QWidget*>(QStringLiteral("SyncLamp")), nullptr);
  Restart("[SYNC]\nLAMP=1\n");
  const auto* lamp = Control<TLamp>(Clock(), "SyncLamp");
  ASSERT_NE(lamp, nullptr);
  struct TCase {
    TSyncState State;
    QColor Colour;
    const char* Status;
  };
  for (const TCase c :
       {TCase{TSyncState::Synchronised, QColor(0x00, 0xE0, 0x40), "yes"},
        TCase{TSyncState::NotSynchronised, kRed, "no"}, TCase{TSyncState::Unknown, kAmber, "unknown"}}) {
    // For each state, the lamp colour, its accessible description and the status fields follow the
    // model's sync state.
    Model().SetTimeSync({c.State, 2500});
    EXPECT_EQ(lamp->Colour(), c.Colour) << c.Status;
    EXPECT_TRUE(lamp->accessibleDescription().contains(QLatin1String("synchronis"))) << c.Status;
    EXPECT_EQ(StatusOf(Model(), "sync"), QLatin1String(c.Status));
    EXPECT_EQ(StatusOf(Model(), "sync_error_us"), QStringLiteral("2500"));
  }
}

}  // namespace
