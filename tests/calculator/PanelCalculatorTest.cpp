// What the control panel does with the calculator's answer: the timer (timer mode) or the target (clock
// mode) takes it however the calculator was closed, a negative answer gives zero, and the hot keys follow
// the calculator's input context while it is open. The four windows, as the program makes them.
#include <QTest>

#include <gtest/gtest.h>

#include "PanelCalculatorFixture.h"
#include "QtPrinters.h"
#include "timer/SVATimer.h"

namespace {

using PanelCalculatorTest = TPanelCalculatorFixture;
using enum TCalculatorKey;

TEST_F(PanelCalculatorTest, FirstOpeningShowsAPendingStartRowAndClosingAtOnceHandsBackZero) {
  ToTimerMode();
  SetTimer(4200);
  Calculate([&] { EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)")); });
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FContextInside, TInputContext::Calculator);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:00:00."));
  EXPECT_EQ(Model().TimerMs(), 0);
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(PanelCalculatorTest, TimerTakesTheAnswerOnOk) {
  ToTimerMode();
  SetTimer(90600);
  Clock().StopwatchTick();  // the tenths show 7
  Calculate([&] {
    Type("10000");
    Press(Plus);
    Type("3000");
    Press(Minus);
    Press(SecondsPage);
    Type("90");
    Press(Equals);
    EXPECT_EQ(Answer(), QStringLiteral("01:28:30 (5310 sec)"));
    Press(Ok);
  });
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("01:28:30."));
  EXPECT_EQ(LabelText(Clock(), "TimerTenths"), QStringLiteral("0"));
  EXPECT_EQ(Model().TimerMs(), 5310000);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
}

TEST_F(PanelCalculatorTest, InClockModeTheTargetTakesTheAnswerHoweverTheCalculatorWasClosed) {
  Calculate([&] { Type("10000"); });  // closed with the close box
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("01:00:00"));
  EXPECT_EQ(Model().TargetMs(), 3600000);
  Model().SetTarget(QStringLiteral("05:00:00"), 18000000);
  Calculate([&] { Press(Ok); });  // the row is new, and so is the answer
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("00:00:00"));
  EXPECT_EQ(Model().TargetMs(), 0);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
}

// After an answer of 00:15:00 the next opening starts a fresh row: the answer it shows and hands over at
// once is that row's, not the 00:15:00 of the row that went.
TEST_F(PanelCalculatorTest, ReopenedOnAFreshRowTheTimerTakesThatRowsAnswer) {
  ToTimerMode();
  Calculate([&] {
    Type("1500");
    Press(Ok);
  });
  ASSERT_EQ(Model().TimerMs(), 900000);
  QString shown;
  Calculate([&] { shown = RowTime(0) + " " + Answer(); });
  EXPECT_EQ(shown, QStringLiteral("00:00:00 00:00:00 (0 sec)"));
  EXPECT_EQ(Model().TimerMs(), 0);
}

TEST_F(PanelCalculatorTest, NegativeAnswerGivesZeroInEitherMode) {
  for (const bool timerMode : {false, true}) {
    if (timerMode) {
      ToTimerMode();
    }
    SetTimer(777);
    Model().SetTarget(QStringLiteral("00:00:00"), 777);
    Calculate([&] {
      Press(ClearList);  // whatever the round before left
      Press(Minus);
      Type("130");
      Press(Equals);
      EXPECT_EQ(Answer(), QStringLiteral("-00:01:30 (-90 sec)"));
    });
    const QString shown = timerMode ? LabelText(Clock(), "TimerHms") : LabelText(Panel(), "TargetTime");
    EXPECT_EQ(shown, timerMode ? QStringLiteral("00:00:00.") : QStringLiteral("00:00:00")) << timerMode;
    EXPECT_EQ(timerMode ? Model().TimerMs() : Model().TargetMs(), 0) << timerMode;
    EXPECT_EQ(timerMode ? Model().TargetMs() : Model().TimerMs(), 777) << timerMode;
  }
}

TEST_F(PanelCalculatorTest, HundredHoursGoToTheTimerWholeAndTimeSetThenFails) {
  ToTimerMode();
  Calculate([&] {
    Type("999999");
    Press(Ok);
  });
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("100:40:39."));
  EXPECT_EQ(Model().TimerMs(), 362439000);
  ClickOnPanel("SetTimerKey");  // the click is where the failure is shown
  EXPECT_EQ(FErrors,
            QStringList{QStringLiteral("The time editor takes times up to 99:59:59 (two hour digits); "
                                       "100:40:39 is longer. Set it with the time calculator instead.")});
  EXPECT_FALSE(Editor().isVisible());
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("100:40:39."));
  EXPECT_EQ(Model().TimerMs(), 362439000);
}

}  // namespace
