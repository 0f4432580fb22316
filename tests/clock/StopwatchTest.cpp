#include <gtest/gtest.h>

#include "AppFixture.h"
#include "QtPrinters.h"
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
      {86400000, 86400100, "24:00:00", "1"},   // the text as set stays until the second changes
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
  EXPECT_EQ(Hms(), QStringLiteral("00:00:01"));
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
// (without the dot the tick writes) stands through the rest of its second.
TEST_F(StopwatchTest, TheHmsTextIsWrittenOnlyWhenItsSecondChanges) {
  Run(TOperation::CountUp, 1000);
  Tick();  // 1.1 s
  EXPECT_EQ(Hms(), QStringLiteral("00:00:01"));
  EXPECT_EQ(Tenths(), QStringLiteral("1"));
  Tick(8);  // 1.9 s
  EXPECT_EQ(Hms(), QStringLiteral("00:00:01"));
  EXPECT_EQ(Tenths(), QStringLiteral("9"));
  Tick();  // 2.0 s
  EXPECT_EQ(Hms(), QStringLiteral("00:00:02."));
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

}  // namespace
