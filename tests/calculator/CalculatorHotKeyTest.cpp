#include <gtest/gtest.h>

#include "FakeGlobalHotKeys.h"
#include "FakeLocalClock.h"
#include "NamedControls.h"
#include "PanelCalculatorFixture.h"
#include "QtPrinters.h"

namespace {

using HotKey::kModControl;

// The hot keys while the calculator is open, as the control panel's key tables send them: its keys by the
// page shown.
class CalculatorHotKeyTest : public TPanelCalculatorFixture {
 protected:
  CalculatorHotKeyTest() { Frmdentaku->SetLocalClock(FClock); }

  static void F(int Number) { TFakeGlobalHotKeys::Current()->Press(0, HotKey::kVkF1 + Number - 1); }
  static void CtrlKeypad(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      TFakeGlobalHotKeys::Current()->Press(kModControl,
                                           HotKey::kVkNumpad0 + static_cast<uint32_t>(*digit - '0'));
    }
  }
  static void CtrlLeft() { TFakeGlobalHotKeys::Current()->Press(kModControl, HotKey::kVkLeft); }
  static void CtrlRight() { TFakeGlobalHotKeys::Current()->Press(kModControl, HotKey::kVkRight); }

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
    seen << (Frmdentaku->SecondsPageShown() ? "seconds page" : "time page");
    CtrlKeypad("90");
    F(5);
    seen << Answer();
    F(6);
  });
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FContextInside, 3);
  EXPECT_EQ(seen, (QStringList{"seconds page", "01:28:30 (5310 sec)"}));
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
    EXPECT_EQ(Frmdentaku->TypedSecondsText(), QStringLiteral("7"));
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:07"));
    F(3);
    EXPECT_EQ(Frmdentaku->TypedSecondsText(), QStringLiteral("0"));
    F(1);
    EXPECT_EQ(Frmdentaku->Calculation().List().RowCount(), 2);  // stored at once on this page
    // A disabled key is not pressed by its hot key.
    NamedControl(Frmdentaku, QStringLiteral("5"))->setEnabled(false);
    CtrlKeypad("5");
    EXPECT_EQ(Frmdentaku->TypedSecondsText(), QStringLiteral("0"));
    NamedControl(Frmdentaku, QStringLiteral("5"))->setEnabled(true);
    // Ctrl+Left clears the list from either page, also while "<" is disabled.
    NamedControl(Frmdentaku, QStringLiteral("<"), TControlKind::HiddenKey)->setEnabled(false);
    CtrlLeft();
    EXPECT_FALSE(Frmdentaku->SecondsPageShown());
    EXPECT_EQ(Frmdentaku->Calculation().List().LineCount(), 1);
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
    // Ctrl+Right shows the seconds page though ">" is disabled after every reset.
    EXPECT_FALSE(NamedControl(Frmdentaku, QStringLiteral(">"), TControlKind::HiddenKey)->isEnabled());
    CtrlRight();
    EXPECT_TRUE(Frmdentaku->SecondsPageShown());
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
