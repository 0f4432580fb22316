#include <gtest/gtest.h>

#include "FakeGlobalHotKeys.h"
#include "FakeLocalClock.h"
#include "NamedControls.h"
#include "PanelCalculatorFixture.h"
#include "QtPrinters.h"

namespace {

constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

// The hot keys while the calculator is open, as the control panel's key tables send them: its keys by the
// page shown.
class CalculatorHotKeyTest : public TPanelCalculatorFixture {
 protected:
  CalculatorHotKeyTest() { Calculator().SetLocalClock(FClock); }

  void F(int Number) { TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_F1 + Number - 1)); }
  void CtrlKeypad(const char* Digits) {
    for (const char* digit = Digits; *digit != 0; ++digit) {
      TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0')), kCtrlKeypad);
    }
  }
  void CtrlLeft() { TFakeGlobalHotKeys::Current()->Press(Qt::Key_Left, Qt::ControlModifier); }
  void CtrlRight() { TFakeGlobalHotKeys::Current()->Press(Qt::Key_Right, Qt::ControlModifier); }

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
    seen << (Calculator().SecondsPageShown() ? "seconds page" : "time page");
    CtrlKeypad("90");
    F(5);
    seen << Answer();
    F(6);
  });
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FContextInside, TInputContext::Calculator);
  EXPECT_EQ(seen, (QStringList{"seconds page", "01:28:30 (5310 sec)"}));
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("01:28:30."));
  EXPECT_EQ(Model().TimerMs(), 5310000);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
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
    EXPECT_EQ(Calculator().TypedSecondsText(), QStringLiteral("7"));
    EXPECT_EQ(RowTime(0), QStringLiteral("00:00:07"));
    F(3);
    EXPECT_EQ(Calculator().TypedSecondsText(), QStringLiteral("0"));
    F(1);
    EXPECT_EQ(Calculator().Calculation().List().RowCount(), 2);  // stored at once on this page
    // A disabled key is not pressed by its hot key.
    NamedControl(&Calculator(), QStringLiteral("5"))->setEnabled(false);
    CtrlKeypad("5");
    EXPECT_EQ(Calculator().TypedSecondsText(), QStringLiteral("0"));
    NamedControl(&Calculator(), QStringLiteral("5"))->setEnabled(true);
    // Ctrl+Left clears the list from either page, also while "<" is disabled.
    NamedControl(&Calculator(), QStringLiteral("<"), TControlKind::HiddenKey)->setEnabled(false);
    CtrlLeft();
    EXPECT_FALSE(Calculator().SecondsPageShown());
    EXPECT_EQ(Calculator().Calculation().List().LineCount(), 1);
    EXPECT_EQ(Answer(), QStringLiteral("00:00:00 (0 sec)"));
    // Ctrl+Right shows the seconds page though ">" is disabled after every reset.
    EXPECT_FALSE(NamedControl(&Calculator(), QStringLiteral(">"), TControlKind::HiddenKey)->isEnabled());
    CtrlRight();
    EXPECT_TRUE(Calculator().SecondsPageShown());
    CtrlKeypad("9");
    F(5);  // the seconds page's "="
    EXPECT_EQ(Answer(), QStringLiteral("00:00:09 (9 sec)"));
    // Keys of other contexts mean nothing here: F2 is "-", not the mode switch.
    F(6);
  });
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("00:00:09"));
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(CalculatorHotKeyTest, F5OpensTheCalculatorFromEitherModeOnly) {
  WhileOpen([&] { F(5); });  // "=" inside; does not open a second time
  F(5);
  EXPECT_EQ(FContextInside, TInputContext::Calculator);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  F(2);
  FOpened = false;
  WhileOpen([&] {});
  F(5);
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
}

}  // namespace
