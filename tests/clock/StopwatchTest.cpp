#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "QtPrinters.h"
#include "timer/SVATimer.h"
#include "widgets/PictBtn.h"

namespace {

// The timer tick driven by hand, one tick at a time, with the panel's keys as the program has them.
class StopwatchTest : public TFormsFixture {
 protected:
  static void Tick(int Times = 1) {
    for (int i = 0; i < Times; ++i) {
      FrmMain->StopWTimerTimer(FrmMain->StopWTimer);
    }
  }
  static void Run(int CountDir, int64_t FromMs) {
    FrmCntrl->AtimerModeBtn2Click(nullptr);
    State().FCountDir = CountDir;
    State().FTimerMs = FromMs;
    FrmCntrl->AtimerStartBtn->Click();
    FrmCntrl->AtimerStartBtn->SetDown(true);
  }
  static QString Hms() { return FrmMain->StopWDspLbl->text(); }
  static QString Tenths() { return FrmMain->StopWDspMsLbl->text(); }
  static bool EndedStopped() {
    return !FrmMain->StopWTimer->Enabled() && State().FCountDir == 0 && State().FTimerMs == 0 &&
           FrmCntrl->AtimerStopBtn->Down() && FrmCntrl->BTimerCUpBtn->Down() &&
           !FrmCntrl->AtimerStartBtn->Down() && !FrmCntrl->BTimerCDwnBtn->Down() &&
           Hms() == QStringLiteral("00:00:00.") && Tenths() == QStringLiteral("0");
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
      {86399900, 0, "00:00:00.", "0"},
      {108000000, 108000100, "30:00:00.", "1"},
      {86400000, 86400100, "24:00:00.", "1"},  // set above a day: counts on
      {59900, 60000, "00:01:00.", "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From);
    Run(0, c.From);
    State().FLastStopWSec = -1;  // as if the labels showed something else
    State().FLastStopWTenth = -1;
    Tick();
    EXPECT_EQ(State().FTimerMs, c.After);
    EXPECT_EQ(Hms(), QString::fromLatin1(c.Hms));
    EXPECT_EQ(Tenths(), QString::fromLatin1(c.Tenths));
  }
}

TEST_F(StopwatchTest, CountdownEndsOneTickAfterZero) {
  Run(1, 1000);
  FrmCntrl->BTimerCDwnBtn->SetDown(true);
  Tick(10);
  EXPECT_EQ(State().FTimerMs, 0);
  EXPECT_EQ(Hms(), QStringLiteral("00:00:00."));
  EXPECT_EQ(Tenths(), QStringLiteral("0"));
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  Tick();
  EXPECT_TRUE(EndedStopped());
}

TEST_F(StopwatchTest, CountdownFromZeroEndsAtOnce) {
  Run(1, 0);
  FrmCntrl->BTimerCDwnBtn->SetDown(true);
  Tick();
  EXPECT_TRUE(EndedStopped());
}

TEST_F(StopwatchTest, SwitchingDirectionWhileRunningStepsFromTheCurrentValue) {
  Run(0, 5000);
  Tick(2);
  EXPECT_EQ(State().FTimerMs, 5200);
  FrmCntrl->BTimerCDwnBtnClick(nullptr);
  Tick();
  EXPECT_EQ(State().FTimerMs, 5100);
  FrmCntrl->BTimerCUpBtnClick(nullptr);
  Tick();
  EXPECT_EQ(State().FTimerMs, 5200);
}

TEST_F(StopwatchTest, DirectionOutsideUpAndDownOnlyRefreshesTheDisplay) {
  Run(2, 3700);
  State().FLastStopWSec = -1;
  Tick();
  EXPECT_EQ(State().FTimerMs, 3700);
  EXPECT_EQ(Hms(), QStringLiteral("00:00:03."));
  EXPECT_EQ(Tenths(), QStringLiteral("7"));
}

TEST_F(StopwatchTest, TextsAreWrittenOnlyWhenTheirFieldChanges) {
  Run(0, 1000);
  Tick();  // 1.1 s
  FrmMain->StopWDspLbl->setText(QStringLiteral("marker"));
  Tick();  // 1.2 s: same second, so the h:m:s text is left alone
  EXPECT_EQ(Hms(), QStringLiteral("marker"));
  EXPECT_EQ(Tenths(), QStringLiteral("2"));
  Tick(8);  // 2.0 s
  EXPECT_EQ(Hms(), QStringLiteral("00:00:02."));
}

// Values past 2^31 ms show what they are: the whole value is split, not its wrapped low 32 bits.
TEST_F(StopwatchTest, ValuesPastTwoToTheThirtyFirstShowInFull) {
  Run(2, 2147483648LL);
  State().FLastStopWSec = -1;
  Tick();
  EXPECT_EQ(Hms(), QStringLiteral("596:31:23."));
  EXPECT_EQ(Tenths(), QStringLiteral("6"));
}

}  // namespace
