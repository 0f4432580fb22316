#include <gtest/gtest.h>

#include "CalculatorFixture.h"
#include "FakeGlobalHotKeys.h"
#include "FakeLocalClock.h"
#include "QtPrinters.h"

namespace {

constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

// The hot keys while the calculator is open: its keys by the page shown.
class CalculatorHotKeyTest : public TCalculatorFixture {
 protected:
  CalculatorHotKeyTest() {
    Frmdentaku->EnsureContents();  // its keypad is made at the first showing; its clock is set before
    Keypad()->SetLocalClock(&FClock);
  }

  static void F(int Number) {
    TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_F1 + Number - 1));
  }
  static void CtrlKeypad(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0')), kCtrlKeypad);
    }
  }
  static void CtrlLeft() { TFakeGlobalHotKeys::Current()->Press(Qt::Key_Left, Qt::ControlModifier); }
  static void CtrlRight() { TFakeGlobalHotKeys::Current()->Press(Qt::Key_Right, Qt::ControlModifier); }

  TFakeLocalClock FClock;
};

// By hot keys alone, in timer mode: F5 opens, digits, F1 "+", F2 "-", the seconds page, F5 "=", F6 OK.
TEST_F(CalculatorHotKeyTest, WholeCalculationByHotKeysSetsTheTimer) {
  F(2);
  QStringList seen;
  WhileOpen([&] {
    CtrlKeypad("10000");
    F(1);
    CtrlKeypad("3000");
    F(2);
    CtrlRight();
    seen << QString::number(Frmdentaku->PageIndex());
    CtrlKeypad("90");
    F(5);
    seen << Answer();
    F(6);
  });
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FContextInside, 3);
  EXPECT_EQ(seen, (QStringList{"1", "01:28:30 (5310 sec)"}));
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("01:28:30"));
  EXPECT_EQ(State().FTimerMs, 5310000);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

TEST_F(CalculatorHotKeyTest, KeysFollowThePageShownAtEachPress) {
  FClock.SetTime(7, 8, 9);
  WhileOpen([&] {
    // Time page: F4 takes the time of day, F3 clears, F5 is "=".
    F(4);
    EXPECT_EQ(TimeDisplay(), QStringLiteral("07:08:09"));
    F(3);
    CtrlKeypad("42");
    F(5);
    EXPECT_EQ(Answer(), QStringLiteral("00:00:42 (42 sec)"));
    // Seconds page: F4 does nothing, F3 is its C, F1 its "+".
    CtrlRight();
    CtrlKeypad("7");
    F(4);
    EXPECT_EQ(SecondsPage()->NBStringLbl->text(), QStringLiteral("7"));
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:07"));
    F(3);
    EXPECT_EQ(SecondsPage()->NBStringLbl->text(), QStringLiteral("0"));
    F(1);
    EXPECT_EQ(Frmdentaku->Calculation().List().RowCount(), 2);  // stored at once on this page
    // A disabled key is not pressed by its hot key.
    SecondsPage()->NB5->setEnabled(false);
    CtrlKeypad("5");
    EXPECT_EQ(SecondsPage()->NBStringLbl->text(), QStringLiteral("0"));
    SecondsPage()->NB5->setEnabled(true);
    // Ctrl+Left clears the list from either page, also while "<" is disabled.
    Keypad()->IB10->setEnabled(false);
    CtrlLeft();
    EXPECT_EQ(Frmdentaku->PageIndex(), 0);
    EXPECT_EQ(Frmdentaku->Calculation().List().LineCount(), 1);
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
    // Ctrl+Right shows the seconds page though ">" is disabled after every reset.
    EXPECT_FALSE(Keypad()->IB11->isEnabled());
    CtrlRight();
    EXPECT_EQ(Frmdentaku->PageIndex(), 1);
    CtrlKeypad("9");
    F(5);  // the seconds page's "="
    EXPECT_EQ(Answer(), QStringLiteral("00:00:09 (9 sec)"));
    // Keys of other contexts mean nothing here: F2 is "-", not the mode switch.
    F(6);
  });
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("00:00:09"));
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(CalculatorHotKeyTest, F5OpensTheCalculatorFromEitherModeOnly) {
  WhileOpen([] { F(5); });  // "=" inside; does not open a second time
  F(5);
  EXPECT_EQ(FContextInside, 3);
  EXPECT_EQ(FrmCntrl->Context(), 0);
  F(2);
  FOpened = false;
  WhileOpen([] {});
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

}  // namespace
