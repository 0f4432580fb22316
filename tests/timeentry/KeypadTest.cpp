/*
 * Checks the time keypad's entry rules, first as plain functions and then through a keypad widget
 * in its editor and calculator flavours. The fixture builds a keypad under a host widget with a
 * fake clock and finds its spinner. Tests type digits and press step, Clear and Now keys, then
 * compare the display text with the spinner's three columns. The display takes every typed digit,
 * while the spinner only takes values that fit a column's range.
 */
#include "timeentry/TimeKeypad.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLocalClock.h"
#include "QtPrinters.h"
#include "widgets/Lamp.h"
#include "widgets/TimeSpinner.h"
#include "widgets/TouchButton.h"

namespace {

// Steps wrap inside their own column, modulo 24 for hours and 60 for minutes and seconds, with no
// carry. For example, 21 plus five hours is 26, which wraps to 2, and 3 minus five hours is −2,
// which wraps to 22.
TEST(EntryRulesTest, StepKeysWrapWithinTheirColumn) {
  using enum TStepKey;
  struct TCase {
    TStepKey Key;
    int Value;
    int Expected;
  };
  const TCase cases[] = {
      {AddFiveHours, 21, 2},       {AddFiveHours, 18, 23},      {AddFiveHours, 0, 5},
      {AddFiveHours, 19, 0},       {SubtractFiveHours, 3, 22},  {SubtractFiveHours, 5, 0},
      {SubtractFiveHours, 4, 23},  {SubtractFiveHours, 23, 18}, {AddTenMinutes, 55, 5},
      {AddTenMinutes, 49, 59},     {AddTenMinutes, 50, 0},      {SubtractTenMinutes, 9, 59},
      {SubtractTenMinutes, 10, 0}, {SubtractTenMinutes, 0, 50}, {AddTenSeconds, 55, 5},
      {AddTenSeconds, 0, 10},      {SubtractTenSeconds, 5, 55}, {SubtractTenSeconds, 59, 49},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(StepValue(c.Key, c.Value), c.Expected)
        << "key " << static_cast<int>(c.Key) << " at " << c.Value;
  }
  // Each steps its own column: hours, minutes, seconds.
  EXPECT_EQ(StepRule(SubtractFiveHours).Column, 0);
  EXPECT_EQ(StepRule(AddTenMinutes).Column, 1);
  EXPECT_EQ(StepRule(SubtractTenSeconds).Column, 2);
}

// In the editor, the n-th typed digit removes position 7−n (third digit → 4) and is appended at
// the right. From the sixth digit on, the position stays at 1, even for INT32_MAX. The calculator
// always removes the first position.
TEST(EntryRulesTest, TypedDigitRemovesByCountInTheEditorAndAlwaysTheFirstInTheCalculator) {
  const int expected[] = {6, 5, 4, 3, 2, 1, 1, 1};
  for (int32_t next = 1; next <= 8; ++next) {
    EXPECT_EQ(RemovedPosition(TKeypadFlavour::Editor, next), expected[next - 1]) << next;
    EXPECT_EQ(RemovedPosition(TKeypadFlavour::Calculator, next), 1) << next;
  }
  EXPECT_EQ(RemovedPosition(TKeypadFlavour::Editor, INT32_MAX), 1);
}

// The controls of a type inside Parent, in the order they were made. (The controls' classes have no
// meta-object of their own: findChildren would take any widget for them.)
template <class TControl>
QList<TControl*> ControlsOfType(const QWidget* Parent) {
  QList<TControl*> found;
  for (QWidget* child : Parent->findChildren<QWidget*>()) {
    if (auto* control = dynamic_cast<TControl*>(child)) {
      found << control;
    }
  }
  return found;
}

class KeypadTest : public ::testing::Test {
 protected:
  // The layout must match the flavour, so it is chosen from the same argument.
  explicit KeypadTest(TKeypadFlavour flavour = TKeypadFlavour::Editor)
      : FKeypad(new TTimeKeypad(
            flavour, flavour == TKeypadFlavour::Editor ? EditorKeypadLayout() : CalculatorKeypadLayout(),
            &FHost)) {
    // The clock is set before the cursor reset, so the Now key reads the fake time.
    FKeypad->SetLocalClock(FClock);
    // Counts entry changes so that a later test can check how many row updates fired.
    FKeypad->OnEntryChanged = [this] { ++FRowUpdates; };
    // Restarts the typed-digit count, so the first Type() counts as the first digit.
    FKeypad->ResetEntryCursor();
    // value(0) yields nullptr when no spinner exists, and the first spinner otherwise.
    FSpinner = ControlsOfType<TTimeSpinner>(FKeypad).value(0);
  }

  QString Display() const { return FKeypad->DisplayText(); }
  std::vector<int> Spinner() const { return {FSpinner->Value(0), FSpinner->Value(1), FSpinner->Value(2)}; }
  void Type(int digit) { FKeypad->DigitKey(digit)->click(); }
  void Step(TStepKey key) { FKeypad->StepKey(key)->click(); }
  // A fresh entry on a given display, as the editor starts every showing.
  void Reset(int hour, int minute, int second) {
    // PresetTime alone leaves the typed-digit count as it was, so the reset must follow it.
    FKeypad->PresetTime(hour, minute, second, Qt::white);
    FKeypad->ResetEntryCursor();
  }

  // Qt parent of the keypad, which it deletes when the fixture is destroyed.
  QWidget FHost;
  TFakeLocalClock FClock;
  TTimeKeypad* FKeypad;
  TTimeSpinner* FSpinner = nullptr;
  int FRowUpdates = 0;
};

class CalculatorKeypadTest : public KeypadTest {
 protected:
  CalculatorKeypadTest() : KeypadTest(TKeypadFlavour::Calculator) {}
};

// Trace of the first case: after 7 then 8, the digits are 123478. The third digit, 9, removes
// position 4 and appends, giving 12:37:89. The spinner rejects 78 and 89 seconds but accepts 37
// minutes.
TEST_F(KeypadTest, DigitsFillFromTheRightAndTheSpinnerTakesOnlyWhatFitsItsRange) {
  struct TStep {
    int Digit;
    const char* Display;
    std::vector<int> Spinner;
  };
  struct TCase {
    const char* Name;
    int Hour, Minute, Second;
    std::vector<TStep> Steps;
  };
  const TCase cases[] = {
      {"preset 12:34:56",
       12,
       34,
       56,
       {{7, "12:34:57", {12, 34, 57}}, {8, "12:34:78", {12, 34, 57}}, {9, "12:37:89", {12, 37, 57}}}},
      {"cleared, 1 to 7",
       0,
       0,
       0,
       {{1, "00:00:01", {0, 0, 1}},
        {2, "00:00:12", {0, 0, 12}},
        {3, "00:01:23", {0, 1, 23}},
        {4, "00:12:34", {0, 12, 34}},
        {5, "01:23:45", {1, 23, 45}},
        {6, "12:34:56", {12, 34, 56}},
        {7, "23:45:67", {23, 45, 56}}}},
      {"cleared, 9 six times",
       0,
       0,
       0,
       {{9, "00:00:09", {0, 0, 9}},
        {9, "00:00:99", {0, 0, 9}},
        {9, "00:09:99", {0, 9, 9}},
        {9, "00:99:99", {0, 9, 9}},
        {9, "09:99:99", {9, 9, 9}},
        {9, "99:99:99", {9, 9, 9}}}},
  };
  for (const TCase& c : cases) {
    Reset(c.Hour, c.Minute, c.Second);
    for (const TStep& step : c.Steps) {
      Type(step.Digit);
      EXPECT_EQ(Display(), QString::fromLatin1(step.Display)) << c.Name << ", digit " << step.Digit;
      EXPECT_EQ(Spinner(), step.Spinner) << c.Name << ", digit " << step.Digit;
    }
  }
}

TEST_F(KeypadTest, SpinnerMoveBetweenDigitsKeepsTheCount) {
  Reset(12, 34, 56);
  Type(7);
  // Adds 3 to the hours column only, taking 12 to 15.
  FSpinner->Turn(0, 3);
  EXPECT_EQ(Display(), QStringLiteral("15:34:57"));
  Type(8);
  EXPECT_EQ(Display(), QStringLiteral("15:34:78"));
  Type(9);  // the third digit typed: it fills the third position from the right
  EXPECT_EQ(Display(), QStringLiteral("15:37:89"));
}

TEST_F(KeypadTest, StepKeyReadsTheSpinnerNotTheDisplay) {
  Reset(12, 34, 0);
  // No reset here, so the display shows 12:78:00 while the spinner keeps its last valid minutes.
  FKeypad->PresetTime(12, 78, 0, Qt::white);  // 78 minutes is out of range: the spinner stays at 34
  ASSERT_EQ(Spinner(), (std::vector<int>{12, 34, 0}));
  Step(TStepKey::AddTenMinutes);
  EXPECT_EQ(Display(), QStringLiteral("12:44:00"));
  // No carry: the hours stay when the minutes wrap.
  Reset(7, 55, 12);
  Step(TStepKey::AddTenMinutes);
  EXPECT_EQ(Display(), QStringLiteral("07:05:12"));
  // A step leaves the count of typed digits alone: the next digit is still the first.
  Type(3);
  EXPECT_EQ(Display(), QStringLiteral("07:05:13"));
}

TEST_F(KeypadTest, ClearAndNowKeepTheColourAndRestartTheCount) {
  Reset(12, 34, 56);
  FKeypad->PresetTime(12, 34, 56, Qt::red);
  Type(1);
  FKeypad->ClearKey()->click();
  EXPECT_EQ(Display(), QStringLiteral("00:00:00"));
  EXPECT_EQ(FKeypad->DisplayColour(), QColor(Qt::red));
  // Every QLabel, including the colon separators, must carry the preset colour.
  for (const QLabel* field : FKeypad->findChildren<QLabel*>()) {  // the colons too
    EXPECT_EQ(field->palette().color(QPalette::WindowText), QColor(Qt::red)) << field->text().toStdString();
  }
  EXPECT_EQ(Spinner(), (std::vector<int>{0, 0, 0}));

  Type(1);
  FClock.SetTime(7, 8, 9);
  FKeypad->NowKey()->click();
  EXPECT_EQ(Display(), QStringLiteral("07:08:09"));
  EXPECT_EQ(Spinner(), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(FKeypad->DisplayColour(), QColor(Qt::red));
  Type(5);  // the first digit again: it replaces the last position alone
  EXPECT_EQ(Display(), QStringLiteral("07:08:05"));
}

// The lamps are returned in creation order, which is also left-to-right order.
TEST_F(KeypadTest, ResetLightsTheLastLampAndDisablesOnlyTheForwardKey) {
  const QList<TLamp*> lamps = ControlsOfType<TLamp>(FKeypad);  // left to right
  ASSERT_EQ(lamps.size(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lamps[i]->Enabled(), i == 5) << "lamp " << i + 1;
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(FKeypad->DigitKey(i)->isEnabled()) << i;
  }
  EXPECT_TRUE(FKeypad->ClearListKey()->isEnabled());
  // In the editor, ClearList is enabled and SecondsPage disabled, and both are hidden.
  EXPECT_FALSE(FKeypad->SecondsPageKey()->isEnabled());
  EXPECT_FALSE(FKeypad->ClearListKey()->isVisibleTo(&FHost));
  EXPECT_FALSE(FKeypad->SecondsPageKey()->isVisibleTo(&FHost));
}

TEST_F(KeypadTest, HiddenKeysDoNothingInTheEditor) {
  Reset(12, 34, 56);
  Type(7);
  // Click() goes past the hidden state, yet in the editor neither key changes the entry or the
  // count.
  FKeypad->ClearListKey()->Click();
  FKeypad->SecondsPageKey()->Click();
  EXPECT_EQ(Display(), QStringLiteral("12:34:57"));
  EXPECT_EQ(Spinner(), (std::vector<int>{12, 34, 57}));
  Type(8);  // still the second digit
  EXPECT_EQ(Display(), QStringLiteral("12:34:78"));
}

// The calculator always removes position 1, so 12:34:56 plus a typed 7 becomes 23:45:67.
TEST_F(CalculatorKeypadTest, EveryDigitShiftsTheWholeEntryLeft) {
  FKeypad->PresetTime(12, 34, 56, Qt::blue);
  Type(7);
  EXPECT_EQ(Display(), QStringLiteral("23:45:67"));
}

TEST_F(CalculatorKeypadTest, NowWritesTheFieldsAloneAndTheNextStepStartsFromTheSpinner) {
  FKeypad->PresetTime(1, 2, 3, Qt::blue);
  FClock.SetTime(7, 8, 9);
  FKeypad->NowKey()->click();
  EXPECT_EQ(Display(), QStringLiteral("07:08:09"));
  // Now changed only the display, and the spinner still holds the preset values.
  EXPECT_EQ(Spinner(), (std::vector<int>{1, 2, 3}));
  Step(TStepKey::AddTenSeconds);
  // The step adds 10 to the spinner's 3 seconds, giving 13, and writes the seconds column alone.
  // The display's 07:08 stays as it was.
  EXPECT_EQ(Display(), QStringLiteral("07:08:13"));
}

TEST_F(CalculatorKeypadTest, EveryChangeUpdatesTheRowAndTheHiddenKeysReachTheList) {
  int clears = 0;
  int pages = 0;
  FKeypad->OnClearList = [&] { ++clears; };
  FKeypad->OnSecondsPage = [&] { ++pages; };
  Type(4);
  Step(TStepKey::AddFiveHours);
  FSpinner->Turn(2, 1);
  FKeypad->ClearKey()->click();
  FKeypad->NowKey()->click();
  // Five changes come from one digit, one step, one spinner turn, Clear and Now.
  EXPECT_EQ(FRowUpdates, 5);
  FKeypad->ClearListKey()->Click();
  FKeypad->SecondsPageKey()->Click();  // disabled, but the hot key clicks it all the same
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(pages, 1);
  // The ClearList and SecondsPage keys reach their own callbacks and do not fire OnEntryChanged.
  EXPECT_EQ(FRowUpdates, 5);
}

}  // namespace
