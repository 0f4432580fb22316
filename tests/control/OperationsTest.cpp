// The operation table: what each mode offers, and what a refused operation leaves as it was.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "timer/SVATimer.h"

namespace {

class OperationsTest : public TAppFixture {};

TEST_F(OperationsTest, OperationsTheModeDoesNotOfferAreRefusedAndChangeNothing) {
  struct TCase {
    TOperation Switch;  // into the mode the case runs in
    TOperation Operation;
    const char* Refusal;
  };
  using O = TOperation;
  const TCase cases[] = {
      {O::ToTimerMode, O::RemainingOff, "remaining: only in clock mode"},
      {O::ToTimerMode, O::RemainingHms, "remaining: only in clock mode"},
      {O::ToTimerMode, O::RemainingSeconds, "remaining: only in clock mode"},
      {O::ToTimerMode, O::EditTarget, "edit-target: only in clock mode"},
      {O::ToClockMode, O::Start, "start: only in timer mode"},
      {O::ToClockMode, O::Stop, "stop: only in timer mode"},
      {O::ToClockMode, O::Reset, "reset: only in timer mode"},
      {O::ToClockMode, O::CountDown, "down: only in timer mode"},
      {O::ToClockMode, O::Standby, "standby: only in timer mode"},
      {O::ToClockMode, O::EditTimer, "edit-timer: only in timer mode"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Refusal);
    Operations().Run(c.Switch);
    SetTimer(4200);
    const bool timerMode = Model().Mode() == TClockMode::Timer;
    QSignalSpy changes(&Model(), &TClockModel::Changed);
    QSignalSpy ran(&Operations(), &TClockOperations::Ran);
    EXPECT_EQ(Operations().Run(c.Operation), std::optional<QString>(QString::fromLatin1(c.Refusal)));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(ran.count(), 0);
    EXPECT_EQ(Model().TimerMs(), 4200);
    EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Off);
    EXPECT_FALSE(Editor().isVisible());
    EXPECT_EQ(Shown(Clock(), "Remaining"), false);
    EXPECT_EQ(Shown(Clock(), "Date"), !timerMode);
  }
}

// A remaining display asked for in timer mode once laid its text over the small time of day, and the
// next switch to clock mode showed it over the date with its key latched: a state the panel's own keys
// never reach.
TEST_F(OperationsTest, RemainingAskedForInTimerModeLeavesClockModeAsThePanelShowsIt) {
  Operations().Run(TOperation::ToTimerMode);
  EXPECT_TRUE(Operations().Run(TOperation::RemainingHms).has_value());
  Operations().Run(TOperation::ToClockMode);
  EXPECT_TRUE(Shown(Clock(), "Date") && Shown(Clock(), "Weekday"));
  EXPECT_FALSE(Shown(Clock(), "Remaining"));
  EXPECT_TRUE(PanelKeyDown("RemainingOffKey"));
  EXPECT_FALSE(PanelKeyDown("RemainingHmsKey"));
}

// Setting a value waits on the hidden panel; switching modes does nothing in the mode itself.
TEST_F(OperationsTest, ValuesAndModeSwitchesAreOfferedInBothModes) {
  for (const TOperation mode : {TOperation::ToClockMode, TOperation::ToTimerMode}) {
    Operations().Run(mode);
    EXPECT_EQ(Operations().Run(TOperation::SetTimer, {QStringLiteral("00:05:00"), 300000}), std::nullopt);
    EXPECT_EQ(Operations().Run(TOperation::SetTarget, {QStringLiteral("12:00:00"), 43200000}), std::nullopt);
    EXPECT_EQ(Operations().Run(mode), std::nullopt);
  }
  EXPECT_EQ(Model().Mode(), TClockMode::Timer);
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:05:00."));
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("12:00:00"));
}

// A time set writes the h:m:s with its point, so that the display reads 00:05:00.0 rather than 00:05:000;
// the first step of the next second writes the same form.
TEST_F(OperationsTest, ATimeSetShowsItsTimeWithThePointBeforeTheTenths) {
  Operations().Run(TOperation::ToTimerMode);
  const auto shown = [this] { return LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"); };
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:05:00"), 300000});
  EXPECT_EQ(shown(), QStringLiteral("00:05:00.0"));
  Operations().Run(TOperation::SetTimer, {QStringLiteral("100:40:39"), 362439000});
  EXPECT_EQ(shown(), QStringLiteral("100:40:39.0"));
  Operations().Run(TOperation::Start);
  for (int tick = 0; tick < 10; ++tick) {
    Clock().StopwatchTick();
  }
  EXPECT_EQ(shown(), QStringLiteral("100:40:40.0"));
}

// The countdown ends one period after zero: stopped, counting up, at zero, with stop and up latched,
// whichever input started it.
TEST_F(OperationsTest, CountdownEndStopsTurnsAndResets) {
  Operations().Run(TOperation::ToTimerMode);
  Operations().Run(TOperation::CountDown);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:00:00"), 100});
  Operations().Run(TOperation::Start);
  QSignalSpy ran(&Operations(), &TClockOperations::Ran);
  Clock().StopwatchTick();  // 0
  EXPECT_EQ(ran.count(), 0);
  Clock().StopwatchTick();  // below zero
  ASSERT_EQ(ran.count(), 3);
  EXPECT_EQ(ran.at(0).at(0).value<TOperation>(), TOperation::Stop);
  EXPECT_EQ(ran.at(1).at(0).value<TOperation>(), TOperation::CountUp);
  EXPECT_EQ(ran.at(2).at(0).value<TOperation>(), TOperation::Reset);
  EXPECT_FALSE(Model().Running());
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_EQ(Model().Direction(), TCountDirection::Up);
  EXPECT_EQ(Model().TimerMs(), 0);
  EXPECT_EQ(LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"), QStringLiteral("00:00:00.0"));
  EXPECT_TRUE(PanelKeyDown("StopKey") && PanelKeyDown("CountUpKey"));
  EXPECT_FALSE(PanelKeyDown("StartKey") || PanelKeyDown("CountDownKey"));
}

}  // namespace
