// What the control panel does with the time editor's result: the timer or the target takes the time
// confirmed by OK, nothing changes when the editor closes otherwise, and a time of more hour digits than
// the editor holds fails before the editor opens. The four windows, as the program makes them.
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "core/ActionGuard.h"
#include "widgets/ClickArea.h"
#include "widgets/PictureButton.h"

namespace {

// The four windows, with the time editor driven from inside its modal loop and error boxes recorded.
class PanelTimeEditTest : public TAppFixture {
 protected:
  PanelTimeEditTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~PanelTimeEditTest() override { SetActionErrorReport(FPreviousReport); }

  // Runs Inside once the editor is up (it sees the editor as it was opened); Inside must close the editor.
  void WhileOpen(std::function<void()> Inside) {
    WhileEditorOpen([this, Inside = std::move(Inside)] {
      FOpened = true;
      FContextInside = Model().Context();
      FShownInside = Editor().DisplayText();
      FColourInside = Editor().DisplayColour();
      Inside();
    });
  }
  void Type(std::initializer_list<int> digits) {
    for (int digit : digits) {
      Editor().PressKey(static_cast<TEditorKey>(static_cast<int>(TEditorKey::Digit0) + digit));
    }
  }
  void Ok() { Editor().PressKey(TEditorKey::Ok); }
  void ToTimerMode() { Operations().Run(TOperation::ToTimerMode); }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
  bool FOpened = false;
  TInputContext FContextInside = TInputContext::ClockMode;
  QString FShownInside;
  QColor FColourInside;
};

TEST_F(PanelTimeEditTest, TimerTimeSetTakesTheEditedTimeWithItsPoint) {
  ToTimerMode();
  Operations().Run(TOperation::SetTimer, {QStringLiteral("00:01:30."), 0});
  SetTimer(90600);
  Clock().StopwatchTick();  // the tenths show 7
  WhileOpen([&] {
    Editor().PressKey(TEditorKey::Clear);
    Type({2, 0, 0});
    Ok();
  });
  ClickOnPanel("SetTimerKey");
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(FShownInside, QStringLiteral("00:01:30"));
  EXPECT_EQ(FColourInside, QColor(Qt::white));
  EXPECT_EQ(FContextInside, TInputContext::TimeEditor);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:02:00."));
  EXPECT_EQ(LabelText(Clock(), "TimerTenths"), QStringLiteral("0"));
  EXPECT_EQ(Model().TimerMs(), 120000);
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
       [this] {
         Type({2, 3, 5, 9, 5, 9});
       },
       "23:59:59", 86399000},
      {"01:02:03", [this] {}, "01:02:03", 3723000},
      {"12:34:56", [this] { Type({7}); }, "12:34:57", 45297000},
      {"00:00:00",
       [this] {
         Type({9, 9, 9, 9, 9, 9});
       },
       "99:99:99", 362439000},
  };
  for (const TCase& c : cases) {
    Operations().Run(TOperation::SetTarget, {QString::fromLatin1(c.Shown), 0});
    WhileOpen([&] {
      c.Keys();
      Ok();
    });
    ClickOnPanel("SetTargetKey");
    EXPECT_EQ(LabelText(Panel(), "TargetTime"), QString::fromLatin1(c.Text)) << c.Shown;
    EXPECT_EQ(Model().TargetMs(), c.Value) << c.Shown;
    EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  }
  EXPECT_TRUE(FErrors.isEmpty());
}

// The editor's fields hold two hour digits: a time of 100 hours or more does not open it cut short but is
// refused with a plain message, and nothing changes. The timer shows its text with the point; the message
// names the time without it.
TEST_F(PanelTimeEditTest, TimesOfAHundredHoursOrMoreAreRefusedPlainlyAndChangeNothing) {
  ToTimerMode();
  Operations().Run(TOperation::SetTimer, {QStringLiteral("100:40:39"), 0});
  SetTimer(362439000);
  WhileOpen([&] { Ok(); });
  ClickOnPanel("SetTimerKey");  // the click is where the failure is shown
  EXPECT_FALSE(FOpened);
  EXPECT_EQ(FErrors,
            QStringList{QStringLiteral("The time editor takes times up to 99:59:59 (two hour digits); "
                                       "100:40:39 is longer. Set it with the time calculator instead.")});
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("100:40:39."));
  EXPECT_EQ(Model().TimerMs(), 362439000);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  Editor().done(0);  // the queued action was meant for an editor that never opened
}

TEST_F(PanelTimeEditTest, ATargetOfFourHourDigitsIsRefusedPlainly) {
  Operations().Run(TOperation::SetTarget, {QStringLiteral("3020:19:30"), 10873170000});
  WhileOpen([&] { Ok(); });
  ClickOnPanel("SetTargetKey");
  EXPECT_FALSE(FOpened);
  EXPECT_EQ(FErrors,
            QStringList{QStringLiteral("The time editor takes times up to 99:59:59 (two hour digits); "
                                       "3020:19:30 is longer. Set it with the time calculator instead.")});
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("3020:19:30"));
  EXPECT_EQ(Model().TargetMs(), 10873170000);
  Editor().done(0);  // the queued action was meant for an editor that never opened
}

TEST_F(PanelTimeEditTest, ClosedOtherThanByOkChangesNothing) {
  Operations().Run(TOperation::SetTarget, {QStringLiteral("08:00:00"), 28800000});
  WhileOpen([&] {
    Type({1, 2});
    Editor().close();  // a close request from the system
  });
  ClickOnPanel("SetTargetKey");
  EXPECT_TRUE(FOpened);
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("08:00:00"));
  EXPECT_EQ(Model().TargetMs(), 28800000);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_TRUE(FErrors.isEmpty());
}

}  // namespace
