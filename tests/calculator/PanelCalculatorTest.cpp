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
  State().FTimerMs = 4200;
  Calculate([] { EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)")); });
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FContextInside, 3);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(State().FTimerMs, 0);
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(PanelCalculatorTest, TimerTakesTheAnswerOnOk) {
  ToTimerMode();
  FrmMain->StopWDspMsLbl->setText(QStringLiteral("7"));
  Calculate([] {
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
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("01:28:30"));
  EXPECT_EQ(FrmMain->StopWDspMsLbl->text(), QStringLiteral("0"));
  EXPECT_EQ(State().FTimerMs, 5310000);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

TEST_F(PanelCalculatorTest, InClockModeTheTargetTakesTheAnswerHoweverTheCalculatorWasClosed) {
  Calculate([] { Type("10000"); });  // closed with the close box
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("01:00:00"));
  EXPECT_EQ(State().FTargetMs, 3600000);
  State().FTargetMs = 0;
  Calculate([] { Press(Ok); });  // the row is new, the answer is the last one
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("01:00:00"));
  EXPECT_EQ(State().FTargetMs, 3600000);
  EXPECT_EQ(FrmCntrl->Context(), 0);
}

TEST_F(PanelCalculatorTest, NegativeAnswerGivesZeroInEitherMode) {
  for (const bool timerMode : {false, true}) {
    if (timerMode) {
      ToTimerMode();
    }
    State().FTimerMs = State().FTargetMs = 777;
    Calculate([] {
      Press(ClearList);  // whatever the round before left
      Press(Minus);
      Type("130");
      Press(Equals);
      EXPECT_EQ(Answer(), QStringLiteral("-00:01:30 (-90 sec)"));
    });
    QLabel* const shown = timerMode ? FrmMain->StopWDspLbl : FrmCntrl->AlermTimeLbl;
    EXPECT_EQ(shown->text(), QStringLiteral("00:00:00")) << timerMode;
    EXPECT_EQ(timerMode ? State().FTimerMs : State().FTargetMs, 0) << timerMode;
    EXPECT_EQ(timerMode ? State().FTargetMs : State().FTimerMs, 777) << timerMode;
  }
}

TEST_F(PanelCalculatorTest, HundredHoursGoToTheTimerWholeAndTimeSetThenFails) {
  ToTimerMode();
  Calculate([] {
    Type("999999");
    Press(Ok);
  });
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("100:40:39"));
  EXPECT_EQ(State().FTimerMs, 362439000);
  QTest::mouseClick(FrmCntrl->AtimerTmSetBtn, Qt::LeftButton);  // the click is where the failure is shown
  EXPECT_EQ(FErrors, QStringList{QStringLiteral("':4' is not a valid integer value")});
  EXPECT_FALSE(FrmTimeSpin->isVisible());
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("100:40:39"));
  EXPECT_EQ(State().FTimerMs, 362439000);
}

}  // namespace
