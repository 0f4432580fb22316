#include <gtest/gtest.h>

#include "AppFixture.h"
#include "FaceReading.h"
#include "FakeTimerWorker.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "core/TimeText.h"
#include "timer/SVATimer.h"

namespace {

// The stopwatch tick driven by hand, one tick at a time, in the running clock: the operations run as the
// panel's keys run them, and the display is read off the main window.
class StopwatchTest : public TAppFixture {
 protected:
  void Tick(int Times = 1) {
    for (int i = 0; i < Times; ++i) {
      Clock().StopwatchTick();
    }
  }
  // Timer mode, running in Direction from FromMs, set as a time set sets it.
  void Run(TOperation Direction, int64_t FromMs) {
    Operations().Run(TOperation::ToTimerMode);
    Operations().Run(Direction);
    SetTimer(FromMs);
    Operations().Run(TOperation::Start);
  }
  void SetTimer(int64_t Ms) {
    const TSplitTime split = SplitMs(Ms);
    Operations().Run(TOperation::SetTimer, {FormatHms(split.Hours, split.Minutes, split.Seconds), Ms});
  }
  QString Hms() { return LabelText(Clock(), "TimerHms"); }
  QString Tenths() { return LabelText(Clock(), "TimerTenths"); }
  // The countdown has ended: stopped, counting up, at zero, with the keys to match.
  void ExpectEndedStopped() {
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_FALSE(Model().Running());
    EXPECT_EQ(Model().Direction(), TCountDirection::Up);
    EXPECT_EQ(Model().TimerMs(), 0);
    EXPECT_TRUE(PanelKeyDown("StopKey"));
    EXPECT_TRUE(PanelKeyDown("CountUpKey"));
    EXPECT_FALSE(PanelKeyDown("StartKey"));
    EXPECT_FALSE(PanelKeyDown("CountDownKey"));
    EXPECT_EQ(Hms(), QStringLiteral("00:00:00."));
    EXPECT_EQ(Tenths(), QStringLiteral("0"));
  }
};

TEST_F(StopwatchTest, CountingUpWrapsOnlyAtExactlyADay) {
  struct TCase {
    int64_t From;
    int64_t After;
    const char* Hms;
    const char* Tenths;
  };
  const TCase cases[] = {
      {86399900, 0, "00:00:00.", "0"},        {107999900, 108000000, "30:00:00.", "0"},
      {86400900, 86401000, "24:00:01.", "0"},  // set above a day: counts on
      {86400000, 86400100, "24:00:00.", "1"},  // the text as set stays until the second changes
      {59900, 60000, "00:01:00.", "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From);
    Run(TOperation::CountUp, c.From);
    Tick();
    EXPECT_EQ(Model().TimerMs(), c.After);
    EXPECT_EQ(Hms(), QString::fromLatin1(c.Hms));
    EXPECT_EQ(Tenths(), QString::fromLatin1(c.Tenths));
  }
}

TEST_F(StopwatchTest, CountdownEndsOneTickAfterZero) {
  Run(TOperation::CountDown, 1000);
  EXPECT_TRUE(PanelKeyDown("CountDownKey"));
  EXPECT_TRUE(PanelKeyDown("StartKey"));
  Tick(10);
  EXPECT_EQ(Model().TimerMs(), 0);
  EXPECT_EQ(Hms(), QStringLiteral("00:00:00."));
  EXPECT_EQ(Tenths(), QStringLiteral("0"));
  EXPECT_TRUE(Clock().StopwatchTimer().Enabled());
  Tick();
  ExpectEndedStopped();
}

TEST_F(StopwatchTest, CountdownFromZeroEndsAtOnce) {
  Run(TOperation::CountDown, 0);
  Tick();
  ExpectEndedStopped();
}

// A time set remembers the second of its value, not 0: from 00:00:01 the first tick down shows the second
// it has reached. Had the set taken its second as 0, "00:00:01" would stand until the next change of
// second, a whole second late.
TEST_F(StopwatchTest, ACountdownFromATimeSetShowsTheSecondItReaches) {
  Operations().Run(TOperation::ToTimerMode);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:00:01"), 1000});
  EXPECT_EQ(Hms(), QStringLiteral("00:00:01."));
  Operations().Run(TOperation::CountDown);
  Operations().Run(TOperation::Start);
  Tick();
  EXPECT_EQ(Model().TimerMs(), 900);
  EXPECT_EQ(Hms(), QStringLiteral("00:00:00."));
  EXPECT_EQ(Tenths(), QStringLiteral("9"));
}

TEST_F(StopwatchTest, SwitchingDirectionWhileRunningStepsFromTheCurrentValue) {
  Run(TOperation::CountUp, 5000);
  Tick(2);
  EXPECT_EQ(Model().TimerMs(), 5200);
  ClickOnPanel("CountDownKey");
  Tick();
  EXPECT_EQ(Model().TimerMs(), 5100);
  ClickOnPanel("CountUpKey");
  Tick();
  EXPECT_EQ(Model().TimerMs(), 5200);
}

// The h:m:s text is written only when its second changes, the tenths every tick: the text of a time set
// (the editor's "00:00:90" for 90 s, with its point) stands through the rest of its second.
TEST_F(StopwatchTest, TheHmsTextIsWrittenOnlyWhenItsSecondChanges) {
  Operations().Run(TOperation::ToTimerMode);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:00:90"), 90000});
  Operations().Run(TOperation::Start);
  Tick();  // 90.1 s
  EXPECT_EQ(Hms(), QStringLiteral("00:00:90."));
  EXPECT_EQ(Tenths(), QStringLiteral("1"));
  Tick(8);  // 90.9 s
  EXPECT_EQ(Hms(), QStringLiteral("00:00:90."));
  EXPECT_EQ(Tenths(), QStringLiteral("9"));
  Tick();  // 91.0 s
  EXPECT_EQ(Hms(), QStringLiteral("00:01:31."));
  EXPECT_EQ(Tenths(), QStringLiteral("0"));
}

// Values past 2^31 ms show what they are: the whole value is split, not its wrapped low 32 bits.
TEST_F(StopwatchTest, ValuesPastTwoToTheThirtyFirstShowInFull) {
  Run(TOperation::CountUp, 2147482900LL);
  Tick(8);
  EXPECT_EQ(Model().TimerMs(), 2147483700LL);
  EXPECT_EQ(Hms(), QStringLiteral("596:31:23."));
  EXPECT_EQ(Tenths(), QStringLiteral("7"));
}

// What the calculator can hand over, four hour digits and more, counts both ways in whole tenths and shows
// whole on the face: the h:m:s is set smaller rather than cut, and the usual text keeps its size.
TEST_F(StopwatchTest, FourHourDigitsCountAndFitTheFace) {
  Run(TOperation::CountUp, 0);
  EXPECT_EQ(TextPixels(Clock(), "TimerHms"), 28);
  constexpr int64_t kLong = 10873170000;  // 3020:19:30
  for (const TOperation direction : {TOperation::CountDown, TOperation::CountUp}) {
    SCOPED_TRACE(static_cast<int>(direction));
    Run(direction, kLong);
    EXPECT_TRUE(TextFits(Clock(), "TimerHms"));
    Tick(10);
    const bool down = direction == TOperation::CountDown;
    EXPECT_EQ(Model().TimerMs(), down ? kLong - 1000 : kLong + 1000);
    EXPECT_EQ(Hms() + Tenths(), down ? QStringLiteral("3020:19:29.0") : QStringLiteral("3020:19:31.0"));
    EXPECT_TRUE(TextFits(Clock(), "TimerHms"));
    EXPECT_LT(TextPixels(Clock(), "TimerHms"), 28);
  }
  Operations().Run(TOperation::Reset);
  EXPECT_EQ(TextPixels(Clock(), "TimerHms"), 28);
}

// The stopwatch tick on a clock of the test's own (the timer's worker seam), started and stopped through
// the model as the operations do: what a stop does to the running time, without waiting on the wall clock.
class StopwatchCarryTest : public ::testing::Test {
 protected:
  // Runs the timer for each of Runs milliseconds, stopped between them.
  void RunFor(std::initializer_list<double> Runs) {
    for (const double ms : Runs) {
      FModel.SetRunning(true);
      Worker().Pass(ms);
      FModel.SetRunning(false);
      Worker().Pass(500);  // stopped: nothing runs
    }
  }
  void RunTimes(int Times, double Ms) {
    for (int i = 0; i < Times; ++i) {
      RunFor({Ms});
    }
  }
  TFakeTimerWorker& Worker() { return *FWorker; }
  std::vector<int64_t> StartedRunMs() const {
    std::vector<int64_t> ms;
    for (const int64_t ns : FWorker->StartedRunNs()) {
      ms.push_back(ns / 1000000);
    }
    return ms;
  }

  TWorkingDir FDir;
  TClockModel FModel;
  TFakeTimerWorker* FWorker = nullptr;
  TClockWindow FWindow{FModel, nullptr, [this](TSVATimer& owner) {
                         auto worker = std::make_unique<TFakeTimerWorker>(owner);
                         FWorker = worker.get();
                         return worker;
                       }};
};

// Ten runs of 0.97 s are 9.7 s, twenty of 0.05 s are one second: the part of a tenth that had run at a
// stop is carried to the next start, whose first step comes when that part completes the tenth.
TEST_F(StopwatchCarryTest, StopsLoseNoRunningTime) {
  RunTimes(10, 970);
  EXPECT_EQ(FModel.TimerMs(), 9700);
  FModel.ResetTimer();
  RunTimes(20, 50);
  EXPECT_EQ(FModel.TimerMs(), 1000);
  FModel.ResetTimer();
  RunFor({70});
  FModel.SetRunning(true);
  EXPECT_EQ(StartedRunMs().back(), 70);
  Worker().Pass(29.9);
  EXPECT_EQ(FModel.TimerMs(), 0);
  Worker().Pass(0.1);  // the tenth is complete
  EXPECT_EQ(FModel.TimerMs(), 100);
  EXPECT_EQ(FModel.TimerText() + QString::number(FModel.TimerTenth()), QStringLiteral("00:00:00.1"));
}

TEST_F(StopwatchCarryTest, CountdownsKeepTheirRunningTimeAlike) {
  FModel.SetDirection(TCountDirection::Down);
  FModel.SetTimer(QStringLiteral("00:00:10"), 10000);
  RunTimes(10, 970);
  EXPECT_EQ(FModel.TimerMs(), 300);
}

// A reset and a time set clear the carried part: the next run starts a whole tenth afresh.
TEST_F(StopwatchCarryTest, AResetAndATimeSetClearTheCarriedPart) {
  RunFor({70});
  FModel.ResetTimer();
  RunFor({70});
  FModel.SetTimer(QStringLiteral("00:01:00"), 60000);
  RunFor({70});
  EXPECT_EQ(StartedRunMs(), (std::vector<int64_t>{0, 0, 0}));
  FModel.SetRunning(true);
  EXPECT_EQ(StartedRunMs().back(), 70);
  Worker().Pass(30);
  EXPECT_EQ(FModel.TimerMs(), 60100);
}

// Steps that fell due but had not come when the stop came (a busy main thread) are made at the stop.
TEST_F(StopwatchCarryTest, StepsDueAtTheStopAreMade) {
  FModel.SetRunning(true);
  Worker().Pass(100);
  Worker().PassWithoutTicks(250);
  FModel.SetRunning(false);
  EXPECT_EQ(FModel.TimerMs(), 300);
  FModel.SetRunning(true);
  EXPECT_EQ(StartedRunMs().back(), 50);
}

}  // namespace
