#include "timeentry/TimeSpin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "FormsFixture.h"
#include "QtPrinters.h"
#include "core/ActionGuard.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/ClickArea.h"
#include "widgets/PictBtn.h"
#include "widgets/TouchButton.h"

namespace {

// The four windows, with the time editor driven from inside its modal loop and error boxes recorded.
class TimeEditorTest : public TFormsFixture {
 protected:
  TimeEditorTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~TimeEditorTest() override { SetActionErrorReport(FPreviousReport); }

  // Runs Inside once the editor is up (it sees the editor as it was opened), then runs Click, which must
  // close the editor.
  void WhileOpen(std::function<void()> Inside) {
    WhileEditorOpen([this, Inside = std::move(Inside)] {
      FOpened = true;
      FContextInside = FrmCntrl->Context();
      FShownInside = EditorDisplay();
      FColourInside = FrmTimeSpin->Keypad->DisplayColour();
      Inside();
    });
  }
  static void Type(std::initializer_list<int> digits) {
    for (int digit : digits) {
      FrmTimeSpin->Keypad->DigitKey(digit)->click();
    }
  }
  static void Ok() { FrmTimeSpin->OK_Btn->click(); }
  static void ToTimerMode() { FrmCntrl->AtimerModeBtn2->Click(); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
  int FContextInside = -1;
  QString FShownInside;
  QColor FColourInside;
};

TEST_F(TimeEditorTest, TimerTimeSetTakesTheEditedTimeWithoutThePoint) {
  ToTimerMode();
  FrmMain->StopWDspLbl->setText(QStringLiteral("00:01:30."));
  FrmMain->StopWDspMsLbl->setText(QStringLiteral("7"));
  WhileOpen([] {
    FrmTimeSpin->Keypad->ClearBtn->click();
    Type({2, 0, 0});
    Ok();
  });
  FrmCntrl->AtimerTmSetBtn->Click();
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FShownInside, QStringLiteral("00:01:30"));
  EXPECT_EQ(FColourInside, QColor(Qt::white));
  EXPECT_EQ(FContextInside, 2);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("00:02:00"));
  EXPECT_EQ(FrmMain->StopWDspMsLbl->text(), QStringLiteral("0"));
  EXPECT_EQ(State().FTimerMs, 120000);
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, TargetSetFormsTheValueFromTheResultTexts) {
  struct TCase {
    const char* Shown;
    std::function<void()> Keys;
    const char* Text;
    int64_t Value;
  };
  const TCase cases[] = {
      {"00:00:00",
       [] {
         Type({2, 3, 5, 9, 5, 9});
       },
       "23:59:59", 86399000},
      {"01:02:03", [] {}, "01:02:03", 3723000},
      {"12:34:56", [] { Type({7}); }, "12:34:57", 45297000},
      {"00:00:00",
       [] {
         Type({9, 9, 9, 9, 9, 9});
       },
       "99:99:99", 362439000},
  };
  for (const TCase& c : cases) {
    FrmCntrl->AlermTimeLbl->setText(QString::fromLatin1(c.Shown));
    WhileOpen([&] {
      c.Keys();
      Ok();
    });
    FrmCntrl->AlermTimeSetBtn->Click();
    EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QString::fromLatin1(c.Text)) << c.Shown;
    EXPECT_EQ(State().FTargetMs, c.Value) << c.Shown;
    EXPECT_EQ(FrmCntrl->Context(), 0);
  }
  EXPECT_EQ(FrmTimeSpin->FResultHour, QStringLiteral("99"));
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, TextThatIsNoTimeShowsTheErrorAndChangesNothing) {
  ToTimerMode();
  FrmMain->StopWDspLbl->setText(QStringLiteral("100:40:39"));
  State().FTimerMs = 362439000;
  WhileOpen([] { Ok(); });
  QTest::mouseClick(FrmCntrl->AtimerTmSetBtn, Qt::LeftButton);  // the click is where the failure is shown
  EXPECT_FALSE(FOpened);
  EXPECT_EQ(FErrors, QStringList{QStringLiteral("':4' is not a valid integer value")});
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("100:40:39"));
  EXPECT_EQ(State().FTimerMs, 362439000);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  FrmTimeSpin->done(0);  // the queued action was meant for an editor that never opened
}

TEST_F(TimeEditorTest, ClosedOtherThanByOkChangesNothing) {
  FrmCntrl->AlermTimeLbl->setText(QStringLiteral("08:00:00"));
  State().FTargetMs = 28800000;
  WhileOpen([] {
    Type({1, 2});
    FrmTimeSpin->close();  // a close request from the system
  });
  FrmCntrl->AlermTimeSetBtn->Click();
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("08:00:00"));
  EXPECT_EQ(State().FTargetMs, 28800000);
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_TRUE(FrmTimeSpin->FResultHour.isEmpty());
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(TimeEditorTest, EveryOpeningStartsTheEntryAfreshOnTheCallersPreset) {
  FrmCntrl->AlermTimeLbl->setText(QStringLiteral("12:34:56"));
  WhileOpen([] {
    Type({1, 2, 3});
    Ok();
  });
  FrmCntrl->AlermTimeSetBtn->Click();
  ASSERT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("12:31:23"));
  FrmCntrl->AlermTimeLbl->setText(QStringLiteral("05:06:07"));
  int32_t nextDigit = 0;
  WhileOpen([&] {
    nextDigit = FrmTimeSpin->Keypad->NextDigit();
    Type({8});
    Ok();
  });
  FrmCntrl->AlermTimeSetBtn->Click();
  EXPECT_EQ(FShownInside, QStringLiteral("05:06:07"));
  EXPECT_EQ(nextDigit, 1);
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("05:06:08"));
}

TEST_F(TimeEditorTest, KeyboardDigitsTypeButNoKeyClosesTheEditor) {
  WhileOpen([] {
    for (int key : {Qt::Key_4, Qt::Key_2, Qt::Key_Escape, Qt::Key_Return}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString());
      QApplication::sendEvent(FrmTimeSpin, &press);
    }
    EXPECT_TRUE(FrmTimeSpin->isVisible());
    Ok();
  });
  FrmCntrl->AlermTimeSetBtn->Click();
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("00:00:42"));
}

// Some window managers minimise a window's owner with it: the editor and the clock come back at once,
// and the next opening starts normal.
TEST_F(TimeEditorTest, MinimisingTheEditorLeavesNothingMinimised) {
  WhileOpen([] {
    for (QWidget* window : {static_cast<QWidget*>(FrmMain), static_cast<QWidget*>(FrmCntrl),
                            static_cast<QWidget*>(FrmTimeSpin)}) {
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(FrmTimeSpin->isMinimized());
    EXPECT_FALSE(FrmMain->isMinimized());
    EXPECT_FALSE(FrmCntrl->isMinimized());
    // Minimised once more, and closed before anything could bring it back.
    FrmTimeSpin->setWindowState(Qt::WindowMinimized);
    Ok();
  });
  FrmCntrl->AlermTimeSetBtn->Click();
  bool minimisedInside = true;
  WhileOpen([&] {
    minimisedInside = FrmTimeSpin->isMinimized();
    Ok();
  });
  FrmCntrl->AlermTimeSetBtn->Click();
  EXPECT_FALSE(minimisedInside);
  EXPECT_FALSE(FrmMain->isMinimized());
}

// The clock minimised on its own, with no tool open, stays as the user left it.
TEST_F(TimeEditorTest, MainWindowMinimisedWithoutAToolStaysMinimised) {
  FrmMain->setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_TRUE(FrmMain->isMinimized());
}

TEST_F(TimeEditorTest, EditorIsAFixedToolWindowWithoutTitleBarButtons) {
  const Qt::WindowFlags flags = FrmTimeSpin->windowFlags();
  EXPECT_EQ(FrmTimeSpin->windowTitle(), QStringLiteral("TIME EDITOR"));
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
  EXPECT_EQ(FrmTimeSpin->size(), TFrmTimeSpin::kClientSize);
  EXPECT_EQ(FrmTimeSpin->parentWidget(), FrmMain);
  // Window managers that go by the window type rather than the buttons' hints offer neither minimise nor
  // maximise for a toolbar.
  WhileOpen([] { Ok(); });
  FrmCntrl->AlermTimeSetBtn->Click();
  ASSERT_NE(FrmTimeSpin->windowHandle(), nullptr);
  EXPECT_EQ(FrmTimeSpin->windowHandle()->property("_q_xcb_wm_window_type"), QVariant(0x08));
  // Every key lies inside the window.
  for (const TTouchButton* key : FrmTimeSpin->findChildren<TTouchButton*>()) {
    EXPECT_TRUE(QRect(QPoint(), TFrmTimeSpin::kClientSize)
                    .contains(QRect(key->mapTo(FrmTimeSpin, QPoint()), key->size())))
        << key->text().toStdString();
  }
}

}  // namespace
