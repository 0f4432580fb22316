#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <utility>

#include "AppFixture.h"
#include "FakeGlobalHotKeys.h"
#include "FakeLocalClock.h"
#include "QtPrinters.h"
#include "control/HotKeyDispatcher.h"
#include "control/HotKeyList.h"
#include "core/ActionGuard.h"
#include "timeentry/TimeKeypad.h"
#include "timer/SVATimer.h"
#include "widgets/PictureButton.h"

namespace {

constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

class HotKeyTest : public TAppFixture {
 protected:
  HotKeyTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
    Editor().SetLocalClock(FClock);
  }
  ~HotKeyTest() override { SetActionErrorReport(FPreviousReport); }

  static void F(int number) {
    TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_F1 + number - 1));
  }
  static void CtrlKeypad(int digit) {
    TFakeGlobalHotKeys::Current()->Press(static_cast<Qt::Key>(Qt::Key_0 + digit), kCtrlKeypad);
  }
  static void CtrlLeft() { TFakeGlobalHotKeys::Current()->Press(Qt::Key_Left, Qt::ControlModifier); }
  static void CtrlRight() { TFakeGlobalHotKeys::Current()->Press(Qt::Key_Right, Qt::ControlModifier); }
  // Runs Keys inside the time editor's modal loop once it is up.
  void InEditor(std::function<void()> Keys) {
    WhileEditorOpen([this, Keys = std::move(Keys)] {
      FEditorOpened = Editor().isVisible();
      FPresetInside = Editor().DisplayText();
      Keys();
    });
  }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  TFakeLocalClock FClock;
  bool FEditorOpened = false;
  QString FPresetInside;
};

TEST_F(HotKeyTest, EighteenDistinctKeysUnderTheirNumbersAllReleasedAtTheEnd) {
  TFakeGlobalHotKeys* keys = TFakeGlobalHotKeys::Current();
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->RegisteredCount(), 18u);
  EXPECT_EQ(keys->Registered().begin()->first, 1);
  EXPECT_EQ(keys->Registered().rbegin()->first, 18);
  std::set<std::pair<int, int>> distinct;
  for (const auto& [number, combination] : keys->Registered()) {
    distinct.emplace(combination.Key, combination.Modifiers.toInt());
  }
  EXPECT_EQ(distinct.size(), 18u);
  // Each number has the key its name says.
  struct TCase {
    int Number;
    const char* Name;
    THotKeyCombination Combination;
  };
  const TCase cases[] = {
      {1, "F1", {Qt::Key_F1, Qt::NoModifier}},
      {3, "Ctrl+KP7", {Qt::Key_7, kCtrlKeypad}},
      {8, "Ctrl+KP5", {Qt::Key_5, kCtrlKeypad}},
      {14, "F5", {Qt::Key_F5, Qt::NoModifier}},
      {15, "Ctrl+KP0", {Qt::Key_0, kCtrlKeypad}},
      {16, "Ctrl+Left", {Qt::Key_Left, Qt::ControlModifier}},
      {17, "Ctrl+Right", {Qt::Key_Right, Qt::ControlModifier}},
      {18, "F6", {Qt::Key_F6, Qt::NoModifier}},
  };
  for (const TCase& c : cases) {
    EXPECT_STREQ(HotKeyName(c.Number), c.Name);
    EXPECT_TRUE(keys->Registered().at(c.Number) == c.Combination) << c.Name;
  }
  EXPECT_STREQ(HotKeyName(19), "");

  Restart({});
  EXPECT_EQ(TFakeGlobalHotKeys::LeftBehind(), 0u);
}

TEST_F(HotKeyTest, ModeKeysWorkOnlyInTheOtherMode) {
  const TFakeGlobalHotKeys* keys = TFakeGlobalHotKeys::Current();
  F(1);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  F(2);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_TRUE(Shown(Clock(), "TimerHms"));
  F(2);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  F(1);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_TRUE(Shown(Clock(), "TimeOfDay"));
  // The keys stay reserved as they were: switching modes does not register them again.
  EXPECT_EQ(TFakeGlobalHotKeys::Current(), keys);
  EXPECT_EQ(keys->RegisteredCount(), 18u);
}

TEST_F(HotKeyTest, StartAndStopKeysRunTheTimerAndMoveTheLatches) {
  F(2);
  CtrlKeypad(8);
  EXPECT_TRUE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StartKey"));
  EXPECT_FALSE(PanelKeyDown("StopKey"));
  EXPECT_FALSE(PanelKeyDown("StandbyKey"));
  CtrlKeypad(9);
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_FALSE(PanelKeyDown("StartKey"));
  // Direction keys latch; reset clicks without latching.
  CtrlKeypad(2);
  EXPECT_EQ(Model().Direction(), TCountDirection::Down);
  EXPECT_TRUE(PanelKeyDown("CountDownKey"));
  SetTimer(4200);
  CtrlKeypad(4);
  EXPECT_EQ(Model().TimerMs(), 0);
  EXPECT_FALSE(PanelKeyDown("ResetKey"));
  // Timer keys mean nothing in clock mode.
  F(1);
  CtrlKeypad(8);
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
}

TEST_F(HotKeyTest, RemainingKeysInClockModeSetTheDisplayAndLatch) {
  CtrlRight();
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Seconds);
  EXPECT_TRUE(PanelKeyDown("RemainingSecondsKey"));
  CtrlLeft();
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Hms);
  EXPECT_TRUE(PanelKeyDown("RemainingHmsKey"));
  EXPECT_FALSE(PanelKeyDown("RemainingSecondsKey"));
  CtrlKeypad(0);
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Off);
  EXPECT_TRUE(PanelKeyDown("RemainingOffKey"));
}

TEST_F(HotKeyTest, EditorKeysInsideTheEditorOpenedForTheTarget) {
  Operations().Run(TOperation::SetTarget, {QStringLiteral("12:34:56"), 0});
  FClock.SetTime(7, 8, 9);
  QStringList seen;
  InEditor([&] {
    EXPECT_EQ(Model().Context(), TInputContext::TimeEditor);
    CtrlKeypad(7);
    seen << Editor().DisplayText();  // 12:34:57
    F(5);                            // nothing while the editor is open
    CtrlRight();                     // ">" is disabled
    CtrlLeft();                      // "<" does nothing here
    F(2);                            // the mode key of clock mode means -10S here
    seen << Editor().DisplayText();  // 12:34:47
    F(1);
    seen << Editor().DisplayText();  // 12:34:57
    F(4);
    seen << Editor().DisplayText();  // 07:08:09
    F(3);
    seen << Editor().DisplayText();  // 00:00:00
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
      CtrlKeypad(digit);
    }
    seen << Editor().DisplayText();  // 56:78:90
    CtrlKeypad(5);
    F(6);
  });
  CtrlKeypad(5);
  EXPECT_TRUE(FEditorOpened);
  EXPECT_EQ(FPresetInside, QStringLiteral("12:34:56"));
  EXPECT_EQ(seen, (QStringList{"12:34:57", "12:34:47", "12:34:57", "07:08:09", "00:00:00", "56:78:90"}));
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("67:89:05"));
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(HotKeyTest, TimeSetKeyInTimerModeOpensTheEditorForTheTimer) {
  F(2);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:01:30."), 0});
  InEditor([] {
    F(1);
    F(6);
  });
  CtrlKeypad(5);
  EXPECT_EQ(FPresetInside, QStringLiteral("00:01:30"));
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:01:40."));
  EXPECT_EQ(Model().TimerMs(), 100000);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
}

// The tick rewrites a display text only when its field changes, against what it last wrote itself; after a
// time set or a reset wrote the texts, the next tick must still show the value, to the tenth.
TEST_F(HotKeyTest, TimerDisplayShowsTheValueAtTheFirstTickAfterATimeSetOrReset) {
  const auto shown = [this] { return LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"); };
  F(2);
  CtrlKeypad(2);  // counting down
  SetTimer(5000);
  Clock().StopwatchTick();
  ASSERT_EQ(shown(), QStringLiteral("00:00:04.9"));
  InEditor([] {
    F(1);  // +10 s: 00:00:14
    F(6);
  });
  CtrlKeypad(5);
  ASSERT_EQ(Model().TimerMs(), 14000);
  Clock().StopwatchTick();
  EXPECT_EQ(shown(), QStringLiteral("00:00:13.9"));

  CtrlKeypad(1);  // counting up
  Clock().StopwatchTick();
  Clock().StopwatchTick();
  ASSERT_EQ(shown(), QStringLiteral("00:00:14.1"));
  CtrlKeypad(4);  // reset
  Clock().StopwatchTick();
  EXPECT_EQ(shown(), QStringLiteral("00:00:00.1"));
}

TEST_F(HotKeyTest, FailingActionIsReportedOnceAndTheKeysGoOn) {
  F(2);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("100:40:39"), 0});
  CtrlKeypad(5);
  EXPECT_EQ(FErrors,
            QStringList{QStringLiteral("The time editor takes times up to 99:59:59 (two hour digits); "
                                       "100:40:39 is longer. Set it with the time calculator instead.")});
  EXPECT_FALSE(Editor().isVisible());
  F(1);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
}

// A held key's repeats: a mode's operation runs once per press; inside a tool the repeats press the tool's
// keys, but not those of the key whose press opened the tool, until that key is pressed anew.
TEST_F(HotKeyTest, RepeatsOfTheKeyThatOpenedTheEditorTypeNothingUntilItIsPressedAnew) {
  TFakeGlobalHotKeys* keys = TFakeGlobalHotKeys::Current();
  keys->Repeat(Qt::Key_F2);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode) << "a repeat ran an operation";
  F(2);
  SetTimer(0);
  QStringList seen;
  InEditor([&] {
    for (int i = 0; i < 3; ++i) {
      keys->Repeat(Qt::Key_5, kCtrlKeypad);  // Ctrl+keypad 5 is still held
    }
    seen << Editor().DisplayText();  // 00:00:00
    CtrlKeypad(1);
    keys->Repeat(Qt::Key_1, kCtrlKeypad);
    seen << Editor().DisplayText();  // 00:00:11
    CtrlKeypad(5);                   // pressed anew: a digit, and so are its repeats
    keys->Repeat(Qt::Key_5, kCtrlKeypad);
    seen << Editor().DisplayText();  // 00:11:55
    F(6);
  });
  CtrlKeypad(5);
  EXPECT_EQ(seen, (QStringList{"00:00:00", "00:00:11", "00:11:55"}));
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:11:55."));
  // The key that opened the editor, still held once it closed, does not open it again (should it, the
  // editor is closed as a failure).
  WhileEditorOpen([] {});
  keys->Repeat(Qt::Key_5, kCtrlKeypad);
  EXPECT_FALSE(Editor().isVisible());
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_TRUE(FErrors.isEmpty());
}

// What the keys that could not be had are said to be: held by another program, or missing from the
// keyboard; once they can be had, a tick at least ten seconds after the last try takes them and says so.
TEST_F(HotKeyTest, KeysThatCouldNotBeHadAreNamedAndTakenOnceFree) {
  SetGlobalHotKeysFactory([] {
    auto keys = std::make_unique<TFakeGlobalHotKeys>();
    keys->Take(Qt::Key_F3);
    keys->Remove(Qt::Key_F4);
    return keys;
  });
  testing::internal::CaptureStderr();
  const auto started = std::chrono::steady_clock::now();
  Restart({});
  SetGlobalHotKeysFactory([] { return std::make_unique<TFakeGlobalHotKeys>(); });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_THAT(said,
              testing::HasSubstr("another program holds these hot keys, which do not reach the clock: F3;"));
  EXPECT_THAT(said, testing::HasSubstr("the keyboard has no key for these hot keys: F4 "));
  TFakeGlobalHotKeys* keys = TFakeGlobalHotKeys::Current();
  ASSERT_EQ(keys->RegisteredCount(), 16u);

  keys->LetGo(Qt::Key_F3);
  struct TTry {
    std::chrono::seconds After;
    size_t Registered;
    const char* Said;
  };
  const TTry tries[] = {
      {std::chrono::seconds(5), 16, ""},  // too soon after the start
      {std::chrono::seconds(11), 17, "tavendry: the hot key F3 can be had now and reaches the clock\n"},
      {std::chrono::seconds(15), 17, ""},  // too soon after the last try
      {std::chrono::seconds(30), 17, ""},  // F4 is still missing, and nothing is said again
  };
  for (const TTry& t : tries) {
    testing::internal::CaptureStderr();
    App().HotKeys().Retry(started + t.After);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), t.Said) << t.After.count();
    EXPECT_EQ(keys->RegisteredCount(), t.Registered) << t.After.count();
  }
  F(2);
  InEditor([] {
    F(3);  // the editor's clear key
    F(6);
  });
  SetTimer(5000);
  CtrlKeypad(5);
  EXPECT_EQ(Model().TimerMs(), 0);
}

// The hot keys with the real error box in place of the recorder.
class ErrorBoxTest : public HotKeyTest {
 protected:
  ErrorBoxTest() { SetActionErrorReport(FPreviousReport); }

  static QList<QMessageBox*> ShownBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
        boxes << box;
      }
    }
    return boxes;
  }
  // Queues Presses presses of a failing key, each its own call as the backends deliver presses made in
  // quick succession, then a look at the boxes shown, which closes them; runs until that look is done.
  struct TBurst {
    qsizetype Boxes = -1;
    QString Note;
  };
  TBurst Burst(int Presses) {
    for (int i = 0; i < Presses; ++i) {
      QTimer::singleShot(0, &Panel(), [] { CtrlKeypad(5); });
    }
    TBurst seen;
    bool looked = false;
    QTimer::singleShot(0, &Panel(), [&] {
      const QList<QMessageBox*> boxes = ShownBoxes();
      seen.Boxes = boxes.size();
      if (!boxes.isEmpty()) {
        seen.Note = boxes.first()->informativeText();
      }
      for (QMessageBox* box : boxes) {
        box->done(QMessageBox::Ok);
      }
      looked = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return looked; }, 10000));
    return seen;
  }
};

TEST_F(ErrorBoxTest, FailingKeyPressedAgainAndAgainShowsOneBoxThatCountsTheFailures) {
  F(2);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("100:40:39"), 0});
  const TBurst burst = Burst(25);
  EXPECT_EQ(burst.Boxes, 1);
  EXPECT_EQ(burst.Note, QStringLiteral("24 more failures while this message was shown."));
  QTest::qWait(10);
  EXPECT_TRUE(ShownBoxes().isEmpty());
  // Once the box is closed, the next failure has a box of its own again, and the keys go on.
  const TBurst again = Burst(1);
  EXPECT_EQ(again.Boxes, 1);
  EXPECT_TRUE(again.Note.isEmpty());
  F(1);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
}

// An error box needs no mouse: F6, the key that closes the tools, closes it, and the keys then work the
// mode again.
TEST_F(ErrorBoxTest, F6ClosesTheErrorBox) {
  F(2);
  Operations().Run(TOperation::SetTimer, {QStringLiteral("100:40:39"), 0});
  qsizetype shownBefore = -1;
  qsizetype shownAfter = -1;
  QTimer::singleShot(0, &Panel(), [] { CtrlKeypad(5); });  // the editor cannot open: a box
  QTimer::singleShot(0, &Panel(), [&] {
    shownBefore = ShownBoxes().size();
    F(6);
    shownAfter = ShownBoxes().size();
    for (QMessageBox* box : ShownBoxes()) {
      box->done(QMessageBox::Ok);  // should F6 have failed, the test goes on
    }
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownAfter >= 0; }, 10000));
  EXPECT_EQ(shownBefore, 1);
  EXPECT_EQ(shownAfter, 0);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  F(1);  // the keys work the mode as before
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);
}

}  // namespace
