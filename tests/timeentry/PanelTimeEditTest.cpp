// What the control panel does with the time editor's result: the timer or the target takes the time
// confirmed by OK, nothing changes when the editor closes otherwise, and a text that is no time fails
// before the editor opens. The four windows, as the program makes them.
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "FormsFixture.h"
#include "QtPrinters.h"
#include "core/ActionGuard.h"
#include "widgets/ClickArea.h"
#include "widgets/PictBtn.h"

namespace {

// The four windows, with the time editor driven from inside its modal loop and error boxes recorded.
class PanelTimeEditTest : public TFormsFixture {
 protected:
  PanelTimeEditTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~PanelTimeEditTest() override { SetActionErrorReport(FPreviousReport); }

  // Runs Inside once the editor is up (it sees the editor as it was opened); Inside must close the editor.
  void WhileOpen(std::function<void()> Inside) {
    WhileEditorOpen([this, Inside = std::move(Inside)] {
      FOpened = true;
      FContextInside = FrmCntrl->Context();
      FShownInside = EditorDisplay();
      FColourInside = FrmTimeSpin->DisplayColour();
      Inside();
    });
  }
  static void Type(std::initializer_list<int> digits) {
    for (int digit : digits) {
      FrmTimeSpin->PressKey(static_cast<TEditorKey>(static_cast<int>(TEditorKey::Digit0) + digit));
    }
  }
  static void Ok() { FrmTimeSpin->PressKey(TEditorKey::Ok); }
  static void ToTimerMode() { FrmCntrl->AtimerModeBtn2->Click(); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
  int FContextInside = -1;
  QString FShownInside;
  QColor FColourInside;
};

TEST_F(PanelTimeEditTest, TimerTimeSetTakesTheEditedTimeWithoutThePoint) {
  ToTimerMode();
  FrmMain->StopWDspLbl->setText(QStringLiteral("00:01:30."));
  FrmMain->StopWDspMsLbl->setText(QStringLiteral("7"));
  WhileOpen([] {
    FrmTimeSpin->PressKey(TEditorKey::Clear);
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

TEST_F(PanelTimeEditTest, TargetSetFormsTheValueFromTheResultTexts) {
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
  EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(PanelTimeEditTest, TextThatIsNoTimeShowsTheErrorAndChangesNothing) {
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

TEST_F(PanelTimeEditTest, ClosedOtherThanByOkChangesNothing) {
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
  EXPECT_TRUE(FErrors.isEmpty());
}

}  // namespace
