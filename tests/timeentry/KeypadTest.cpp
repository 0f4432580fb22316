#include "timeentry/TimeKeypad.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLocalClock.h"
#include "KeypadDisplay.h"
#include "QtPrinters.h"
#include "widgets/Lamp.h"
#include "widgets/TimeSpinner.h"
#include "widgets/TouchButton.h"

namespace {

TEST(EntryRulesTest, StepKeysWrapWithinTheirColumn) {
  struct TCase {
    int Key;
    int Value;
    int Expected;
  };
  const TCase cases[] = {
      {1, 21, 2}, {1, 18, 23}, {1, 0, 5},  {1, 19, 0},   // +5H
      {2, 3, 22}, {2, 5, 0},   {2, 4, 23}, {2, 23, 18},  // -5H
      {3, 55, 5}, {3, 49, 59}, {3, 50, 0},               // +10M
      {4, 9, 59}, {4, 10, 0},  {4, 0, 50},               // -10M
      {5, 55, 5}, {5, 0, 10},                            // +10S
      {6, 5, 55}, {6, 59, 49},                           // -10S
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(StepValue(c.Key, c.Value), c.Expected) << "key " << c.Key << " at " << c.Value;
  }
}

TEST(EntryRulesTest, TypedDigitRemovesByCountInTheEditorAndAlwaysTheFirstInTheCalculator) {
  const int expected[] = {6, 5, 4, 3, 2, 1, 1, 1};
  for (int32_t next = 1; next <= 8; ++next) {
    EXPECT_EQ(RemovedPosition(TKeypadFlavour::Editor, next), expected[next - 1]) << next;
    EXPECT_EQ(RemovedPosition(TKeypadFlavour::Calculator, next), 1) << next;
  }
  EXPECT_EQ(RemovedPosition(TKeypadFlavour::Editor, INT32_MAX), 1);
}

class KeypadTest : public ::testing::Test {
 protected:
  explicit KeypadTest(TKeypadFlavour flavour = TKeypadFlavour::Editor)
      : FKeypad(new TTimeKeypad(
            flavour, flavour == TKeypadFlavour::Editor ? EditorKeypadLayout() : CalculatorKeypadLayout(),
            &FHost)) {
    FKeypad->SetLocalClock(&FClock);
    FKeypad->OnEntryChanged = [this] { ++FRowUpdates; };
    FKeypad->ResetEntryCursor();
  }

  QString Display() const { return KeypadDisplay(*FKeypad); }
  std::vector<int> Spinner() const {
    return {FKeypad->TimeSpinner->Value(0), FKeypad->TimeSpinner->Value(1), FKeypad->TimeSpinner->Value(2)};
  }
  void Type(int digit) { FKeypad->DigitKey(digit)->click(); }
  // A fresh entry on a given display, as the editor starts every showing.
  void Reset(int hour, int minute, int second) {
    FKeypad->PresetTime(hour, minute, second, Qt::white);
    FKeypad->ResetEntryCursor();
    FKeypad->SetNextDigit(1);
  }

  QWidget FHost;
  TTimeKeypad* FKeypad;
  TFakeLocalClock FClock;
  int FRowUpdates = 0;
};

class CalculatorKeypadTest : public KeypadTest {
 protected:
  CalculatorKeypadTest() : KeypadTest(TKeypadFlavour::Calculator) {}
};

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
  FKeypad->TimeSpinner->Turn(0, 3);
  EXPECT_EQ(Display(), QStringLiteral("15:34:57"));
  Type(8);
  EXPECT_EQ(Display(), QStringLiteral("15:34:78"));
  EXPECT_EQ(FKeypad->NextDigit(), 3);
}

TEST_F(KeypadTest, StepKeyReadsTheSpinnerNotTheDisplay) {
  Reset(12, 34, 0);
  FKeypad->PresetTime(12, 78, 0, Qt::white);  // 78 minutes is out of range: the spinner stays at 34
  ASSERT_EQ(Spinner(), (std::vector<int>{12, 34, 0}));
  FKeypad->SpnAddBtn3->click();
  EXPECT_EQ(Display(), QStringLiteral("12:44:00"));
  // No carry: the hours stay when the minutes wrap.
  Reset(7, 55, 0);
  FKeypad->SpnAddBtn3->click();
  EXPECT_EQ(Display(), QStringLiteral("07:05:00"));
  EXPECT_EQ(FKeypad->NextDigit(), 1);
}

TEST_F(KeypadTest, ClearAndNowKeepTheColourAndRestartTheCount) {
  Reset(12, 34, 56);
  FKeypad->PresetTime(12, 34, 56, Qt::red);
  Type(1);
  FKeypad->ClearBtn->click();
  EXPECT_EQ(Display(), QStringLiteral("00:00:00"));
  EXPECT_EQ(FKeypad->DisplayColour(), QColor(Qt::red));
  EXPECT_EQ(FKeypad->ColnLed2->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(Spinner(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(FKeypad->NextDigit(), 1);

  Type(1);
  FClock.SetTime(7, 8, 9);
  FKeypad->NowBtn->click();
  EXPECT_EQ(Display(), QStringLiteral("07:08:09"));
  EXPECT_EQ(Spinner(), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(FKeypad->DisplayColour(), QColor(Qt::red));
  EXPECT_EQ(FKeypad->NextDigit(), 1);
}

TEST_F(KeypadTest, ResetLightsTheLastLampAndDisablesOnlyTheForwardKey) {
  const TLamp* lamps[] = {FKeypad->CurInpLed1, FKeypad->CurInpLed2, FKeypad->CurInpLed3,
                          FKeypad->CurInpLed4, FKeypad->CurInpLed5, FKeypad->CurInpLed6};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lamps[i]->Enabled(), i == 5) << "lamp " << i + 1;
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(FKeypad->DigitKey(i)->isEnabled(), i != 11) << FKeypad->DigitKey(i)->Caption().toStdString();
  }
  EXPECT_FALSE(FKeypad->IB10->isVisibleTo(&FHost));
  EXPECT_FALSE(FKeypad->IB11->isVisibleTo(&FHost));
}

TEST_F(KeypadTest, HiddenKeysDoNothingInTheEditor) {
  Reset(12, 34, 56);
  Type(7);
  FKeypad->IB10->Click();
  FKeypad->IB11->Click();
  EXPECT_EQ(Display(), QStringLiteral("12:34:57"));
  EXPECT_EQ(Spinner(), (std::vector<int>{12, 34, 57}));
  EXPECT_EQ(FKeypad->NextDigit(), 2);
}

TEST_F(CalculatorKeypadTest, EveryDigitShiftsTheWholeEntryLeft) {
  FKeypad->PresetTime(12, 34, 56, Qt::blue);
  Type(7);
  EXPECT_EQ(Display(), QStringLiteral("23:45:67"));
}

TEST_F(CalculatorKeypadTest, NowWritesTheFieldsAloneAndTheNextStepStartsFromTheSpinner) {
  FKeypad->PresetTime(1, 2, 3, Qt::blue);
  FClock.SetTime(7, 8, 9);
  FKeypad->NowBtn->click();
  EXPECT_EQ(Display(), QStringLiteral("07:08:09"));
  EXPECT_EQ(Spinner(), (std::vector<int>{1, 2, 3}));
  FKeypad->SpnAddBtn5->click();
  EXPECT_EQ(Display(), QStringLiteral("07:08:13"));
}

TEST_F(CalculatorKeypadTest, EveryChangeUpdatesTheRowAndTheHiddenKeysReachTheList) {
  int clears = 0;
  int pages = 0;
  FKeypad->OnClearList = [&] { ++clears; };
  FKeypad->OnSecondsPage = [&] { ++pages; };
  Type(4);
  FKeypad->SpnAddBtn1->click();
  FKeypad->TimeSpinner->Turn(2, 1);
  FKeypad->ClearBtn->click();
  FKeypad->NowBtn->click();
  EXPECT_EQ(FRowUpdates, 5);
  FKeypad->IB10->Click();
  FKeypad->IB11->Click();  // disabled, but the hot key clicks it all the same
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(FRowUpdates, 5);
}

}  // namespace
