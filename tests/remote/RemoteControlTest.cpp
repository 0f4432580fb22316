#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

#include "FakeGlobalHotKeys.h"
#include "FormsFixture.h"
#include "QtPrinters.h"
#include "calculator/CalculatorWindow.h"
#include "core/ActionGuard.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"
#include "timeentry/TimeEditor.h"
#include "timer/SVATimer.h"
#include "widgets/ClickArea.h"
#include "widgets/PictBtn.h"

namespace {

// Commands run as the socket would run them, without one: each answer is recorded with whether the
// time editor was on screen when it came.
class RemoteControlTest : public TFormsFixture {
 protected:
  RemoteControlTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FBoxes << message; });
  }
  ~RemoteControlTest() override { SetActionErrorReport(FPreviousReport); }

  // Runs a line now and returns its answer.
  QByteArray Send(const QString& Line) {
    const TRemoteParse parsed = ParseRemoteCommand(Line);
    if (!parsed.Command) {
      return RemoteErrorAnswer(parsed.Error);
    }
    QByteArray answer;
    int answers = 0;
    FControl.Run(*parsed.Command, [&](const QByteArray& line) {
      answer = line;
      ++answers;
      FEditorShownAtAnswers.push_back(FrmTimeSpin->isVisible());
      if (FOnAnswer) {
        QTimer::singleShot(0, FrmTimeSpin, std::exchange(FOnAnswer, nullptr));
      }
    });
    EXPECT_EQ(answers, 1) << Line.toStdString();
    return answer;
  }
  static QString Field(const QString& Name) {
    for (const QString& field : TRemoteControl::Status()) {
      if (field.startsWith(Name + u'=')) {
        return field.mid(Name.size() + 1);
      }
    }
    return QStringLiteral("<missing>");
  }

  TRemoteControl FControl;
  TActionErrorReport FPreviousReport;
  QStringList FBoxes;
  std::vector<bool> FEditorShownAtAnswers;  // in the order the answers came
  std::function<void()> FOnAnswer;          // runs once the next answer has come, from the event loop
};

const QByteArray kOk = "ok\n";

TEST_F(RemoteControlTest, KeysDoWhatTheHotKeyDoesInThePresentContext) {
  EXPECT_EQ(Send("key F1"), kOk);  // nothing in clock mode, and still done
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_EQ(Send("key F2"), kOk);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(Send("key ctrl+kp8"), kOk);
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStartBtn->Down());
  EXPECT_EQ(Send("key ctrl+kp9"), kOk);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStopBtn->Down());
  EXPECT_EQ(Send("key ctrl+right"), kOk);  // a clock-mode key means nothing in timer mode
  EXPECT_EQ(State().FRemMode, 0);
  EXPECT_EQ(Send("key f1"), kOk);
  EXPECT_EQ(Send("key ctrl+right"), kOk);
  EXPECT_EQ(State().FRemMode, 2);
  EXPECT_TRUE(FrmCntrl->RemSecBtn->Down());
}

TEST_F(RemoteControlTest, KeysArriveWhenTheSystemGaveUsNone) {
  // Another program holds F2: the key never comes from the keyboard, but the command still presses it.
  DestroyForms();
  SetGlobalHotKeysFactory([] {
    auto keys = std::make_unique<TFakeGlobalHotKeys>();
    keys->Take(0, HotKey::kVkF1 + 1);
    return keys;
  });
  CreateForms();
  SetGlobalHotKeysFactory([] { return std::make_unique<TFakeGlobalHotKeys>(); });
  EXPECT_EQ(TFakeGlobalHotKeys::Current()->RegisteredCount(), 17u);
  EXPECT_EQ(Send("key f2"), kOk);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

TEST_F(RemoteControlTest, NamedActionsPressThePanelsButtonsInEitherMode) {
  EXPECT_EQ(Send("timer"), kOk);
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(Send("timer"), kOk);  // already there: the tab is not clicked again
  EXPECT_EQ(FrmCntrl->Context(), 1);
  EXPECT_EQ(Send("down"), kOk);
  EXPECT_EQ(State().FCountDir, 1);
  EXPECT_TRUE(FrmCntrl->BTimerCDwnBtn->Down());
  EXPECT_FALSE(FrmCntrl->BTimerCUpBtn->Down());
  EXPECT_EQ(Send("up"), kOk);
  EXPECT_EQ(State().FCountDir, 0);
  EXPECT_EQ(Send("start"), kOk);
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  EXPECT_TRUE(FrmCntrl->AtimerStartBtn->Down());
  EXPECT_EQ(Send("standby"), kOk);
  EXPECT_TRUE(FrmCntrl->AtimerStbBtn->Down());
  EXPECT_FALSE(FrmCntrl->AtimerStartBtn->Down());
  State().FTimerMs = 4200;
  EXPECT_EQ(Send("reset"), kOk);
  EXPECT_EQ(State().FTimerMs, 0);
  EXPECT_FALSE(FrmCntrl->AtimerResetBtn->Down());

  EXPECT_EQ(Send("clock"), kOk);  // the clock tab stops the timer, as its click does
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
  EXPECT_EQ(Send("start"), kOk);  // the timer panel's keys work unseen in clock mode
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  EXPECT_EQ(Send("clock"), kOk);  // already there: the timer runs on
  EXPECT_TRUE(FrmMain->StopWTimer->Enabled());
  EXPECT_EQ(Send("stop"), kOk);
  EXPECT_FALSE(FrmMain->StopWTimer->Enabled());

  for (const auto& [mode, value, button] :
       {std::tuple{"hms", 1, FrmCntrl->RemTimeBtn}, std::tuple{"seconds", 2, FrmCntrl->RemSecBtn},
        std::tuple{"off", 0, FrmCntrl->RemOffBtn}}) {
    EXPECT_EQ(Send(QStringLiteral("remaining ") + QLatin1String(mode)), kOk);
    EXPECT_EQ(State().FRemMode, value) << mode;
    EXPECT_TRUE(button->Down()) << mode;
    EXPECT_EQ(Field("remaining"), QLatin1String(mode));
  }
  EXPECT_TRUE(FBoxes.isEmpty());
}

TEST_F(RemoteControlTest, TimesAreTakenAsTheEditorsOkTakesThem) {
  FrmMain->StopWDspMsLbl->setText(QStringLiteral("7"));
  EXPECT_EQ(Send("timer-set 01:02:03"), kOk);
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("01:02:03"));
  EXPECT_EQ(FrmMain->StopWDspMsLbl->text(), QStringLiteral("0"));
  EXPECT_EQ(State().FTimerMs, 3723000);
  EXPECT_EQ(Field("timer"), QStringLiteral("01:02:03.0"));
  EXPECT_EQ(Field("timer_ms"), QStringLiteral("3723000"));

  EXPECT_EQ(Send("target-set 12:34:56"), kOk);
  EXPECT_EQ(FrmCntrl->AlermTimeLbl->text(), QStringLiteral("12:34:56"));
  EXPECT_EQ(State().FTargetMs, 45296000);
  EXPECT_EQ(Field("target"), QStringLiteral("12:34:56"));
  EXPECT_EQ(Field("target_ms"), QStringLiteral("45296000"));

  // A three-digit hour shows as given; the tick counts on from its full value.
  EXPECT_EQ(Send("timer-set 123:45:06"), kOk);
  EXPECT_EQ(State().FTimerMs, 445506000);
  State().FCountDir = 1;
  FrmMain->StopWTimerTimer(nullptr);
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("123:45:05."));
}

TEST_F(RemoteControlTest, StatusTellsTheWholeStateAsKeyValueLines) {
  Send("timer");
  Send("down");
  Send("timer-set 00:00:10");
  const QByteArray answer = Send("status");
  const std::optional<TRemoteAnswer> read = ParseRemoteAnswer(answer);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->Ok);
  EXPECT_EQ(read->Fields,
            (QStringList{"mode=timer", "running=no", "direction=down", "timer=00:00:10.0", "timer_ms=10000",
                         "target=00:00:00", "target_ms=0", "remaining=off", "remaining_text=", "tool=none"}));
}

TEST_F(RemoteControlTest, AKeyThatOpensTheEditorAnswersOnceItIsShown) {
  Send("key f2");
  FOnAnswer = [this] {
    // Inside the editor's modal loop: keys press its keys, the panel's buttons are out of reach.
    EXPECT_EQ(Field("tool"), QStringLiteral("editor"));
    EXPECT_EQ(Send("key f3"), kOk);
    EXPECT_EQ(Send("key ctrl+kp4"), kOk);
    EXPECT_EQ(Send("key ctrl+kp2"), kOk);
    const QByteArray refused = Send("start");
    EXPECT_TRUE(refused.startsWith("error\tthe time editor is open")) << refused.toStdString();
    EXPECT_FALSE(FrmMain->StopWTimer->Enabled());
    EXPECT_EQ(Send("status").contains("\ttool=editor"), true);
    EXPECT_EQ(Send("key f6"), kOk);
    if (FrmTimeSpin->isVisible()) {
      ADD_FAILURE() << "F6 did not close the editor";
      FrmTimeSpin->done(0);
    }
  };
  FEditorShownAtAnswers.clear();
  // Should the command answer only when the editor closes, its keys never come: close it after a while.
  QTimer::singleShot(10000, FrmTimeSpin, [] {
    if (FrmTimeSpin->isVisible()) {
      FrmTimeSpin->done(0);
    }
  });
  EXPECT_EQ(Send("key ctrl+kp5"), QByteArray("ok\ttool=editor\n"));
  ASSERT_FALSE(FEditorShownAtAnswers.empty());
  EXPECT_TRUE(FEditorShownAtAnswers.front()) << "answered before the editor was shown";
  EXPECT_EQ(FrmMain->StopWDspLbl->text(), QStringLiteral("00:00:42"));
  EXPECT_EQ(State().FTimerMs, 42000);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

TEST_F(RemoteControlTest, F5OpensTheCalculatorAndAnswersOnceItIsShown) {
  QTimer::singleShot(10000, Frmdentaku, [] {
    if (Frmdentaku->isVisible()) {
      Frmdentaku->done(0);
    }
  });
  bool shown = false;
  FOnAnswer = [&] {
    shown = Frmdentaku->isVisible();
    EXPECT_EQ(Field("tool"), QStringLiteral("calculator"));
    const QByteArray refused = Send("target-set 01:00:00");
    EXPECT_TRUE(refused.startsWith("error\tthe time calculator is open")) << refused.toStdString();
    EXPECT_EQ(Send("key f6"), kOk);
    if (Frmdentaku->isVisible()) {
      ADD_FAILURE() << "F6 did not close the calculator";
      Frmdentaku->done(0);
    }
  };
  EXPECT_EQ(Send("key f5"), QByteArray("ok\ttool=calculator\n"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(FrmCntrl->Context(), 0);
  EXPECT_EQ(Field("tool"), QStringLiteral("none"));
}

TEST_F(RemoteControlTest, TheActionsFailureTextIsTheAnswerAndTheBoxStillShows) {
  Send("timer");
  Send("timer-set 100:40:39");
  const QByteArray answer = Send("key ctrl+kp5");
  EXPECT_EQ(answer, QByteArray("error\t':4' is not a valid integer value\n"));
  EXPECT_EQ(FBoxes, QStringList{QStringLiteral("':4' is not a valid integer value")});
  EXPECT_FALSE(FrmTimeSpin->isVisible());
  // The next command answers for itself, and a failure outside any command reaches the box only.
  EXPECT_EQ(Send("key f1"), kOk);
  RunAction([] { FrmCntrl->AtimerModeBtn2->Click(); });
  FrmMain->StopWDspLbl->setText(QStringLiteral("1:"));
  RunAction([] { FrmCntrl->AtimerTmSetBtn->Click(); });  // as a click of the mouse runs it
  EXPECT_EQ(FBoxes.size(), 2);
}

TEST_F(RemoteControlTest, RequestsAreCheckedAtOnceAndRunFromTheEventLoop) {
  QByteArray answer;
  FControl.Request(QStringLiteral("bogus"), [&](const QByteArray& line) { answer = line; });
  EXPECT_TRUE(answer.startsWith("error\tunknown command 'bogus'"));
  answer.clear();
  FControl.Request(QStringLiteral("timer"), [&](const QByteArray& line) { answer = line; });
  EXPECT_TRUE(answer.isEmpty());
  EXPECT_EQ(FrmCntrl->Context(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(answer, kOk);
  EXPECT_EQ(FrmCntrl->Context(), 1);
}

}  // namespace
