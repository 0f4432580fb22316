#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "QtPrinters.h"
#include "timer/SVATimer.h"
#include "widgets/ClickArea.h"
#include "widgets/PictBtn.h"

namespace {

class PanelTest : public TFormsFixture {
 protected:
  static void ClickOn(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  // The displays of the main window that each mode shows.
  static bool ClockDisplaysShown() {
    return Shown(FrmMain->TimeDspLbl) && !Shown(FrmMain->ClockSubDspLbl) && !Shown(FrmMain->StopWDspLbl) &&
           !Shown(FrmMain->StopWDspMsLbl);
  }
  static bool TimerDisplaysShown() {
    return !Shown(FrmMain->TimeDspLbl) && !Shown(FrmMain->DateLbl) && !Shown(FrmMain->WeekLbl) &&
           Shown(FrmMain->ClockSubDspLbl) && Shown(FrmMain->StopWDspLbl) && Shown(FrmMain->StopWDspMsLbl);
  }
};

TEST_F(PanelTest, StartsInClockModeMatchingTheZeroState) {
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_TRUE(Shown(FrmCntrl->ClockCntlPnl));
  EXPECT_FALSE(Shown(FrmCntrl->ATimerControlPnl));
  EXPECT_EQ(FrmCntrl->ClockCntlPnl->parentWidget(), FrmCntrl->MMPanel1);
  EXPECT_EQ(FrmCntrl->ClockCntlPnl->geometry(), FrmCntrl->ATimerControlPnl->geometry());
  EXPECT_TRUE(FrmCntrl->AtimerStopBtn->Down());
  EXPECT_TRUE(FrmCntrl->BTimerCUpBtn->Down());
  EXPECT_TRUE(FrmCntrl->RemOffBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStartBtn->Down() || FrmCntrl->AtimerStbBtn->Down());
  EXPECT_TRUE(ClockDisplaysShown());
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("00:00:00"));
}

TEST_F(PanelTest, SwitchingToTimerModeTurnsTheRemainingDisplayOff) {
  ClickOn(FrmCntrl->RemSecBtn);
  EXPECT_EQ(State().FRemMode, 2);
  EXPECT_TRUE(Shown(FrmMain->RemLbl));
  ClickOn(FrmCntrl->AtimerModeBtn2);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(State().FRemMode, 0);
  EXPECT_TRUE(FrmCntrl->RemOffBtn->Down());
  EXPECT_FALSE(FrmCntrl->RemSecBtn->Down());
  EXPECT_FALSE(Shown(FrmMain->RemLbl));
  EXPECT_TRUE(TimerDisplaysShown());
  EXPECT_TRUE(Shown(FrmCntrl->ATimerControlPnl));
  EXPECT_FALSE(Shown(FrmCntrl->ClockCntlPnl));
}

TEST_F(PanelTest, SwitchingToClockModeStopsARunningTimer) {
  ClickOn(FrmCntrl->AtimerModeBtn2);
  ClickOn(FrmCntrl->AtimerStartBtn);
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStartBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStopBtn->Down());
  ClickOn(FrmCntrl->AtimerModeBtn1);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStopBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStartBtn->Down() || FrmCntrl->AtimerStbBtn->Down());
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_TRUE(ClockDisplaysShown());
  EXPECT_TRUE(Shown(FrmMain->DateLbl) && Shown(FrmMain->WeekLbl));
}

TEST_F(PanelTest, TimerModeKeepsTheTimerAsItWas) {
  ClickOn(FrmCntrl->AtimerModeBtn2);
  ClickOn(FrmCntrl->BTimerCDwnBtn);
  State().FTimerMs = 5000;
  ClickOn(FrmCntrl->AtimerModeBtn1);
  ClickOn(FrmCntrl->AtimerModeBtn2);
  EXPECT_EQ(State().FCountDir, 1);
  EXPECT_EQ(State().FTimerMs, 5000);
  EXPECT_TRUE(FrmCntrl->BTimerCDwnBtn->Down());
}

TEST_F(PanelTest, RemainingKeysSwitchTheDisplay) {
  struct TCase {
    TPictureButton* Key;
    int Mode;
  };
  const TCase cases[] = {{FrmCntrl->RemTimeBtn, 1}, {FrmCntrl->RemSecBtn, 2}, {FrmCntrl->RemOffBtn, 0}};
  for (const TCase& c : cases) {
    ClickOn(c.Key);
    EXPECT_EQ(State().FRemMode, c.Mode);
    EXPECT_TRUE(c.Key->Down());
    EXPECT_EQ(Shown(FrmMain->RemLbl), c.Mode != 0);
    EXPECT_EQ(Shown(FrmMain->DateLbl), c.Mode == 0);
    EXPECT_EQ(Shown(FrmMain->WeekLbl), c.Mode == 0);
  }
}

TEST_F(PanelTest, DirectionKeysSetTheDirectionAndLatch) {
  ClickOn(FrmCntrl->BTimerCDwnBtn);
  EXPECT_EQ(State().FCountDir, 1);
  EXPECT_FALSE(FrmCntrl->BTimerCUpBtn->Down());
  ClickOn(FrmCntrl->BTimerCUpBtn);
  EXPECT_EQ(State().FCountDir, 0);
  EXPECT_TRUE(FrmCntrl->BTimerCUpBtn->Down());
}

TEST_F(PanelTest, ResetWhileCountingUpGoesOnFromZero) {
  ClickOn(FrmCntrl->AtimerModeBtn2);
  ClickOn(FrmCntrl->AtimerStartBtn);
  State().FTimerMs = 12300;
  FrmMain->StopWTimerTimer(nullptr);
  ClickOn(FrmCntrl->AtimerResetBtn);
  EXPECT_EQ(State().FTimerMs, 0);
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("00:00:00."));
  EXPECT_EQ(FrmMain->StopWDspMsLbl->text(), QStringLiteral("0"));
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  FrmMain->StopWTimerTimer(nullptr);
  EXPECT_EQ(State().FTimerMs, 100);
  EXPECT_EQ(FrmMain->StopWDspMsLbl->text(), QStringLiteral("1"));
}

TEST_F(PanelTest, ResetWhileCountingDownEndsTheCountdownAtTheNextTick) {
  ClickOn(FrmCntrl->AtimerModeBtn2);
  ClickOn(FrmCntrl->BTimerCDwnBtn);
  State().FTimerMs = 60000;
  ClickOn(FrmCntrl->AtimerStartBtn);
  ClickOn(FrmCntrl->AtimerResetBtn);
  FrmMain->StopWTimerTimer(nullptr);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
  EXPECT_EQ(State().FCountDir, 0);
  EXPECT_TRUE(FrmCntrl->AtimerStopBtn->Down());
  EXPECT_TRUE(FrmCntrl->BTimerCUpBtn->Down());
}

TEST_F(PanelTest, PanelRefusesCloseRequestsAndStaysShown) {
  EXPECT_FALSE(FrmCntrl->close());
  QCoreApplication::processEvents();
  EXPECT_TRUE(FrmCntrl->isVisible());
  // The keys still work it.
  ClickOn(FrmCntrl->AtimerModeBtn2);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

// An answer of the calculator may hold hundreds or thousands of hours; the target time shows every digit.
TEST_F(PanelTest, TargetTimeShowsLongHoursWhole) {
  for (const QString& text :
       {QStringLiteral("23:59:59"), QStringLiteral("100:40:39"), QStringLiteral("1107:27:09")}) {
    FrmCntrl->TakeTargetTime(text, 0);
    const QLabel* label = FrmCntrl->AlermTimeLbl;
    EXPECT_EQ(label->text(), text);
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(text), label->width()) << text.toStdString();
  }
  FrmCntrl->TakeTargetTime(QStringLiteral("00:00:00"), 0);
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->font().pixelSize(), 40);  // short texts keep the full size
}

}  // namespace
