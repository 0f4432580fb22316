#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "FakeGlobalHotKeys.h"
#include "FakeLocalClock.h"
#include "FormsFixture.h"
#include "QtPrinters.h"
#include "control/HotKeyTables.h"
#include "core/ActionGuard.h"
#include "timeentry/TimeEditor.h"
#include "timer/SVATimer.h"
#include "widgets/PictBtn.h"

namespace {

using HotKey::kModControl;
constexpr uint32_t kF1 = HotKey::kVkF1;

class HotKeyTest : public TFormsFixture {
 protected:
  HotKeyTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
    FrmTimeSpin->SetLocalClock(FClock);
  }
  ~HotKeyTest() override { SetActionErrorReport(FPreviousReport); }

  static void F(int number) { TFakeGlobalHotKeys::Current()->Press(0, kF1 + number - 1); }
  static void CtrlKeypad(int digit) {
    TFakeGlobalHotKeys::Current()->Press(kModControl, HotKey::kVkNumpad0 + digit);
  }
  static void CtrlLeft() { TFakeGlobalHotKeys::Current()->Press(kModControl, HotKey::kVkLeft); }
  static void CtrlRight() { TFakeGlobalHotKeys::Current()->Press(kModControl, HotKey::kVkRight); }
  // Runs Keys inside the time editor's modal loop once it is up.
  void InEditor(std::function<void()> Keys) {
    WhileEditorOpen([this, Keys = std::move(Keys)] {
      FEditorOpened = FrmTimeSpin->isVisible();
      FPresetInside = EditorDisplay();
      Keys();
    });
  }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  TFakeLocalClock FClock;
  bool FEditorOpened = false;
  QString FPresetInside;
};

TEST_F(HotKeyTest, EighteenDistinctKeysUnderTheirNamedIdentifiersAllReleasedAtTheEnd) {
  TFakeGlobalHotKeys* keys = TFakeGlobalHotKeys::Current();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->RegisteredCount(), 18u);
  const auto& atoms = FrmCntrl->HotKeyAtoms();
  std::set<uint16_t> distinct(atoms.begin() + 1, atoms.end());
  EXPECT_EQ(distinct.size(), 18u);
  EXPECT_EQ(distinct.count(0), 0u);
  EXPECT_EQ(keys->AddAtom("tavendry18"), atoms[18]);  // the same name gives the same identifier
  keys->DeleteAtom(atoms[18]);
  EXPECT_EQ(HotKeyCombination(8).Modifiers, kModControl);
  EXPECT_EQ(HotKeyCombination(8).VirtualKey, HotKey::kVkNumpad0 + 5u);

  DestroyForms();
  EXPECT_EQ(TFakeGlobalHotKeys::LeftBehind(), 0u);
  CreateForms();
}

TEST_F(HotKeyTest, ModeKeysWorkOnlyInTheOtherMode) {
  const TFakeGlobalHotKeys* keys = TFakeGlobalHotKeys::Current();
  F(1);
  EXPECT_EQ(FrmCntrl->Context(), 0);
  F(2);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_TRUE(Shown(FrmMain->StopWDspLbl));
  F(2);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  F(1);
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_TRUE(Shown(FrmMain->TimeDspLbl));
  // The keys stay reserved as they were: switching modes does not register them again.
  EXPECT_EQ(TFakeGlobalHotKeys::Current(), keys);
  EXPECT_EQ(keys->RegisteredCount(), 18u);
}

TEST_F(HotKeyTest, StartAndStopKeysRunTheTimerAndMoveTheLatches) {
  F(2);
  CtrlKeypad(8);
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStartBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStopBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStbBtn->Down());
  CtrlKeypad(9);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStopBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStartBtn->Down());
  // Direction keys latch; reset clicks without latching.
  CtrlKeypad(2);
  EXPECT_EQ(State().FCountDir, 1);
  EXPECT_TRUE(FrmCntrl->BTimerCDwnBtn->Down());
  State().FTimerMs = 4200;
  CtrlKeypad(4);
  EXPECT_EQ(State().FTimerMs, 0);
  EXPECT_FALSE(FrmCntrl->AtimerResetBtn->Down());
  // Timer keys mean nothing in clock mode.
  F(1);
  CtrlKeypad(8);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
}

TEST_F(HotKeyTest, RemainingKeysInClockModeSetTheDisplayAndLatch) {
  CtrlRight();
  EXPECT_EQ(State().FRemMode, 2);
  EXPECT_TRUE(FrmCntrl->RemSecBtn->Down());
  CtrlLeft();
  EXPECT_EQ(State().FRemMode, 1);
  EXPECT_TRUE(FrmCntrl->RemTimeBtn->Down());
  EXPECT_FALSE(FrmCntrl->RemSecBtn->Down());
  CtrlKeypad(0);
  EXPECT_EQ(State().FRemMode, 0);
  EXPECT_TRUE(FrmCntrl->RemOffBtn->Down());
}

TEST_F(HotKeyTest, EditorKeysInsideTheEditorOpenedForTheTarget) {
  FrmCntrl->AlermTimeLbl->setText(QStringLiteral("12:34:56"));
  FClock.SetTime(7, 8, 9);
  QStringList seen;
  InEditor([&] {
    EXPECT_EQ(FrmCntrl->Context(), 2);
    CtrlKeypad(7);
    seen << EditorDisplay();  // 12:34:57
    F(5);                     // nothing while the editor is open
    CtrlRight();              // ">" is disabled
    CtrlLeft();               // "<" does nothing here
    F(2);                     // the mode key of clock mode means -10S here
    seen << EditorDisplay();  // 12:34:47
    F(1);
    seen << EditorDisplay();  // 12:34:57
    F(4);
    seen << EditorDisplay();  // 07:08:09
    F(3);
    seen << EditorDisplay();  // 00:00:00
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
      CtrlKeypad(digit);
    }
    seen << EditorDisplay();  // 56:78:90
    CtrlKeypad(5);
    F(6);
  });
  CtrlKeypad(5);
  EXPECT_TRUE(FEditorOpened);
  EXPECT_EQ(FPresetInside, QStringLiteral("12:34:56"));
  EXPECT_EQ(seen, (QStringList{"12:34:57", "12:34:47", "12:34:57", "07:08:09", "00:00:00", "56:78:90"}));
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("67:89:05"));
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(HotKeyTest, TimeSetKeyInTimerModeOpensTheEditorForTheTimer) {
  F(2);
  FrmMain->StopWDspLbl->setText(QStringLiteral("00:01:30."));
  InEditor([] {
    F(1);
    F(6);
  });
  CtrlKeypad(5);
  EXPECT_EQ(FPresetInside, QStringLiteral("00:01:30"));
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("00:01:40"));
  EXPECT_EQ(State().FTimerMs, 100000);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

// The tick rewrites a display text only when its field changes, against what it last wrote itself; after a
// time set or a reset wrote the texts, the next tick must still show the value, to the tenth.
TEST_F(HotKeyTest, TimerDisplayShowsTheValueAtTheFirstTickAfterATimeSetOrReset) {
  const auto shown = [] { return FrmMain->StopWDspLbl->text() + FrmMain->StopWDspMsLbl->text(); };
  F(2);
  CtrlKeypad(2);  // counting down
  State().FTimerMs = 5000;
  FrmMain->StopWTimerTimer(nullptr);
  ASSERT_EQ(shown(), QStringLiteral("00:00:04.9"));
  InEditor([] {
    F(1);  // +10 s: 00:00:14
    F(6);
  });
  CtrlKeypad(5);
  ASSERT_EQ(State().FTimerMs, 14000);
  FrmMain->StopWTimerTimer(nullptr);
  EXPECT_EQ(shown(), QStringLiteral("00:00:13.9"));

  CtrlKeypad(1);  // counting up
  FrmMain->StopWTimerTimer(nullptr);
  FrmMain->StopWTimerTimer(nullptr);
  ASSERT_EQ(shown(), QStringLiteral("00:00:14.1"));
  CtrlKeypad(4);  // reset
  FrmMain->StopWTimerTimer(nullptr);
  EXPECT_EQ(shown(), QStringLiteral("00:00:00.1"));
}

TEST_F(HotKeyTest, FailingActionIsReportedOnceAndTheKeysGoOn) {
  F(2);
  FrmMain->StopWDspLbl->setText(QStringLiteral("100:40:39"));
  CtrlKeypad(5);
  EXPECT_EQ(FErrors, QStringList{QStringLiteral("':4' is not a valid integer value")});
  EXPECT_FALSE(FrmTimeSpin->isVisible());
  F(1);
  EXPECT_EQ(FrmCntrl->Context(), 0);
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
  // Queues Presses presses of a failing key, each its own call as the backends deliver a held key's
  // repeats, then a look at the boxes shown, which closes them; runs until that look is done.
  struct TBurst {
    qsizetype Boxes = -1;
    QString Note;
  };
  static TBurst Burst(int Presses) {
    for (int i = 0; i < Presses; ++i) {
      QTimer::singleShot(0, FrmCntrl, [] { CtrlKeypad(5); });
    }
    TBurst seen;
    bool looked = false;
    QTimer::singleShot(0, FrmCntrl, [&] {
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

TEST_F(ErrorBoxTest, HeldFailingKeyShowsOneBoxThatCountsTheRepeats) {
  F(2);
  FrmMain->StopWDspLbl->setText(QStringLiteral("100:40:39"));
  const TBurst held = Burst(25);
  EXPECT_EQ(held.Boxes, 1);
  EXPECT_EQ(held.Note, QStringLiteral("24 more failures while this message was shown."));
  QTest::qWait(10);
  EXPECT_TRUE(ShownBoxes().isEmpty());
  // Once the box is closed, the next failure has a box of its own again, and the keys go on.
  const TBurst again = Burst(1);
  EXPECT_EQ(again.Boxes, 1);
  EXPECT_TRUE(again.Note.isEmpty());
  F(1);
  EXPECT_EQ(FrmCntrl->Context(), 0);
}

}  // namespace
