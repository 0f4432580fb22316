#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "AppFixture.h"
#include "FakeGlobalHotKeys.h"
#include "QtPrinters.h"
#include "core/ActionGuard.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"
#include "timer/SVATimer.h"

namespace {

// Commands run as the socket would run them, without one: each answer is recorded with whether the
// time editor was on screen when it came.
class RemoteControlTest : public TAppFixture {
 protected:
  RemoteControlTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FBoxes << message; });
    MakeControl();
  }
  ~RemoteControlTest() override { SetActionErrorReport(FPreviousReport); }

  // The command runner of the clock as it stands (anew after a restart).
  void MakeControl() {
    FControl =
        std::make_unique<TRemoteControl>(Model(), Operations(), App().HotKeys(), [this] { App().Raise(); });
  }

  // Runs a line now and returns its answer.
  QByteArray Send(const QString& Line) {
    const TRemoteParse parsed = ParseRemoteCommand(Line);
    if (!parsed.Command) {
      return RemoteErrorAnswer(parsed.Error);
    }
    QByteArray answer;
    int answers = 0;
    FControl->Run(*parsed.Command, [&](const QByteArray& line) {
      answer = line;
      ++answers;
      FEditorShownAtAnswers.push_back(Editor().isVisible());
      if (FOnAnswer) {
        QTimer::singleShot(0, &Editor(), std::exchange(FOnAnswer, nullptr));
      }
    });
    EXPECT_EQ(answers, 1) << Line.toStdString();
    return answer;
  }
  QString Field(const QString& Name) const {
    for (const QString& field : FControl->Status()) {
      if (field.startsWith(Name + u'=')) {
        return field.mid(Name.size() + 1);
      }
    }
    return QStringLiteral("<missing>");
  }
  // What the main window shows: each text label with its text, or "-" when it is hidden.
  QStringList ClockShows() {
    QStringList shown;
    for (const char* name :
         {"TimeOfDay", "Date", "Weekday", "SmallTimeOfDay", "TimerHms", "TimerTenths", "Remaining"}) {
      shown << (Shown(Clock(), name) ? LabelText(Clock(), name) : QStringLiteral("-"));
    }
    return shown;
  }

  std::unique_ptr<TRemoteControl> FControl;
  TActionErrorReport FPreviousReport;
  QStringList FBoxes;
  std::vector<bool> FEditorShownAtAnswers;  // in the order the answers came
  std::function<void()> FOnAnswer;          // runs once the next answer has come, from the event loop
};

const QByteArray kOk = "ok\n";

TEST_F(RemoteControlTest, KeysDoWhatTheHotKeyDoesInThePresentContext) {
  EXPECT_EQ(Send("key F1"), kOk);  // nothing in clock mode, and still done
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_EQ(Send("key F2"), kOk);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
  EXPECT_EQ(Send("key ctrl+kp8"), kOk);
  EXPECT_TRUE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StartKey"));
  EXPECT_EQ(Send("key ctrl+kp9"), kOk);
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_EQ(Send("key ctrl+right"), kOk);  // a clock-mode key means nothing in timer mode
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Off);
  EXPECT_EQ(Send("key f1"), kOk);
  EXPECT_EQ(Send("key ctrl+right"), kOk);
  EXPECT_EQ(Model().RemainingMode(), TRemainingMode::Seconds);
  EXPECT_TRUE(PanelKeyDown("RemainingSecondsKey"));
}

TEST_F(RemoteControlTest, KeysArriveWhenTheSystemGaveUsNone) {
  // Another program holds F2: the key never comes from the keyboard, but the command still presses it.
  FControl.reset();
  SetGlobalHotKeysFactory([] {
    auto keys = std::make_unique<TFakeGlobalHotKeys>();
    keys->Take(Qt::Key_F2);
    return keys;
  });
  Restart("");
  SetGlobalHotKeysFactory([] { return std::make_unique<TFakeGlobalHotKeys>(); });
  MakeControl();
  EXPECT_EQ(TFakeGlobalHotKeys::Current()->RegisteredCount(), 17u);
  EXPECT_EQ(Send("key f2"), kOk);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
}

TEST_F(RemoteControlTest, NamedActionsRunTheOperationsAndLatchThePanelsKeys) {
  EXPECT_EQ(Send("timer"), kOk);
  EXPECT_EQ(Model().Mode(), TClockMode::Timer);
  EXPECT_EQ(Send("timer"), kOk);  // already there: nothing changes
  EXPECT_EQ(Model().Mode(), TClockMode::Timer);
  EXPECT_EQ(Send("down"), kOk);
  EXPECT_EQ(Model().Direction(), TCountDirection::Down);
  EXPECT_TRUE(PanelKeyDown("CountDownKey"));
  EXPECT_FALSE(PanelKeyDown("CountUpKey"));
  EXPECT_EQ(Send("up"), kOk);
  EXPECT_EQ(Model().Direction(), TCountDirection::Up);
  EXPECT_EQ(Send("start"), kOk);
  EXPECT_TRUE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StartKey"));
  EXPECT_EQ(Send("standby"), kOk);
  EXPECT_TRUE(PanelKeyDown("StandbyKey"));
  EXPECT_FALSE(PanelKeyDown("StartKey"));
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_EQ(Send("start"), kOk);
  Model().SetTimer(QStringLiteral("00:00:04"), 4200);
  EXPECT_EQ(Send("reset"), kOk);
  EXPECT_EQ(Model().TimerMs(), 0);
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:00:00."));
  EXPECT_FALSE(PanelKeyDown("ResetKey"));

  EXPECT_EQ(Send("clock"), kOk);  // the clock mode stops the timer, as its tab does
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_EQ(Send("clock"), kOk);  // already there: nothing changes
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);

  for (const auto& [mode, value, key] :
       {std::tuple{"hms", TRemainingMode::Hms, "RemainingHmsKey"},
        std::tuple{"seconds", TRemainingMode::Seconds, "RemainingSecondsKey"},
        std::tuple{"off", TRemainingMode::Off, "RemainingOffKey"}}) {
    EXPECT_EQ(Send(QStringLiteral("remaining ") + QLatin1String(mode)), kOk);
    EXPECT_EQ(Model().RemainingMode(), value) << mode;
    EXPECT_TRUE(PanelKeyDown(key)) << mode;
    EXPECT_EQ(Field("remaining"), QLatin1String(mode));
  }
  EXPECT_TRUE(FBoxes.isEmpty());
}

// An operation that the present mode does not offer is refused with the reason, and nothing changes:
// neither the clock's state nor what its window shows.
TEST_F(RemoteControlTest, OperationsTheModeDoesNotOfferAreRefusedAndChangeNothing) {
  struct TCase {
    const char* Mode;
    const char* Command;
    const char* Answer;
  };
  const TCase cases[] = {
      {"timer", "remaining hms", "error\tremaining: only in clock mode\n"},
      {"timer", "remaining seconds", "error\tremaining: only in clock mode\n"},
      {"clock", "start", "error\tstart: only in timer mode\n"},
      {"clock", "reset", "error\treset: only in timer mode\n"},
      {"clock", "down", "error\tdown: only in timer mode\n"},
      {"clock", "standby", "error\tstandby: only in timer mode\n"},
  };
  EXPECT_EQ(Send("target-set 23:59:59"), kOk);  // so that a remaining time would show
  EXPECT_EQ(Send("timer-set 00:00:07"), kOk);   // so that a reset would show
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    EXPECT_EQ(Send(QLatin1String(c.Mode)), kOk);
    const QStringList status = FControl->Status();
    const QStringList shows = ClockShows();
    EXPECT_EQ(Send(QLatin1String(c.Command)), QByteArray(c.Answer));
    EXPECT_EQ(FControl->Status(), status);
    EXPECT_EQ(ClockShows(), shows);
    EXPECT_FALSE(Model().Standby());
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_FALSE(PanelKeyDown("StartKey"));
    EXPECT_FALSE(PanelKeyDown("StandbyKey"));
  }
  EXPECT_TRUE(FBoxes.isEmpty());
}

// A time given by a command is taken as the editor's OK takes it: its text shows as given (with its point),
// the tenths go to 0; in either mode, as the value waits for the mode that shows it.
TEST_F(RemoteControlTest, TimesAreTakenAsTheEditorsOkTakesThemInEitherMode) {
  for (const char* mode : {"clock", "timer"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Send(QLatin1String(mode)), kOk);
    for (int i = 0; i < 7; ++i) {
      Clock().StopwatchTick();
    }
    EXPECT_EQ(LabelText(Clock(), "TimerTenths"), QStringLiteral("7"));
    EXPECT_EQ(Send("timer-set 01:02:03"), kOk);
    EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("01:02:03."));
    EXPECT_EQ(LabelText(Clock(), "TimerTenths"), QStringLiteral("0"));
    EXPECT_EQ(Model().TimerMs(), 3723000);
    EXPECT_EQ(Field("timer"), QStringLiteral("01:02:03.0"));
    EXPECT_EQ(Field("timer_ms"), QStringLiteral("3723000"));
    EXPECT_EQ(Field("mode"), QLatin1String(mode));
    Model().ResetTimer();
  }

  EXPECT_EQ(Send("target-set 12:34:56"), kOk);
  EXPECT_EQ(LabelText(Panel(), "TargetTime"), QStringLiteral("12:34:56"));
  EXPECT_EQ(Model().TargetMs(), 45296000);
  EXPECT_EQ(Field("target"), QStringLiteral("12:34:56"));
  EXPECT_EQ(Field("target_ms"), QStringLiteral("45296000"));

  // A three-digit hour shows as given; the tick counts on from its full value.
  EXPECT_EQ(Send("timer-set 123:45:06"), kOk);
  EXPECT_EQ(Model().TimerMs(), 445506000);
  EXPECT_EQ(Send("down"), kOk);
  Clock().StopwatchTick();
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("123:45:05."));
}

TEST_F(RemoteControlTest, StatusTellsTheWholeStateAsKeyValueLines) {
  Send("timer");
  Send("down");
  Send("timer-set 00:00:10");
  const QByteArray answer = Send("status");
  const std::optional<TRemoteAnswer> read = ParseRemoteAnswer(answer);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->Ok);
  // The system clock's synchronisation is this machine's: only its form is the same everywhere.
  QStringList fields = read->Fields;
  ASSERT_EQ(fields.size(), 17);
  EXPECT_TRUE(fields.takeLast().contains(QRegularExpression(QStringLiteral("^sync_error_us=-?[0-9]+$"))));
  EXPECT_TRUE(fields.takeLast().contains(QRegularExpression(QStringLiteral("^sync=(yes|no|unknown)$"))));
  EXPECT_EQ(fields,
            (QStringList{"mode=timer", "running=no", "direction=down", "timer=00:00:10.0", "timer_ms=10000",
                         "target=00:00:00", "target_ms=0", "remaining=off", "remaining_text=", "tool=none",
                         "standby=no", "trigger=off", "overtime=no", "cue=none", "remaining_cue=none"}));
}

TEST_F(RemoteControlTest, AKeyThatOpensTheEditorAnswersOnceItIsShown) {
  Send("key f2");
  FOnAnswer = [this] {
    // Inside the editor's modal loop: keys press its keys, the panel's operations are out of reach.
    EXPECT_EQ(Field("tool"), QStringLiteral("editor"));
    EXPECT_EQ(Send("key f3"), kOk);
    EXPECT_EQ(Send("key ctrl+kp4"), kOk);
    EXPECT_EQ(Send("key ctrl+kp2"), kOk);
    const QByteArray refused = Send("start");
    EXPECT_TRUE(refused.startsWith("error\tthe time editor is open")) << refused.toStdString();
    EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
    EXPECT_EQ(Send("status").contains("\ttool=editor"), true);
    EXPECT_EQ(Send("key f6"), kOk);
    if (Editor().isVisible()) {
      ADD_FAILURE() << "F6 did not close the editor";
      Editor().done(0);
    }
  };
  FEditorShownAtAnswers.clear();
  // Should the command answer only when the editor closes, its keys never come: close it after a while.
  QTimer::singleShot(10000, &Editor(), [this] {
    if (Editor().isVisible()) {
      Editor().done(0);
    }
  });
  EXPECT_EQ(Send("key ctrl+kp5"), QByteArray("ok\ttool=editor\n"));
  ASSERT_FALSE(FEditorShownAtAnswers.empty());
  EXPECT_TRUE(FEditorShownAtAnswers.front()) << "answered before the editor was shown";
  EXPECT_EQ(LabelText(Clock(), "TimerHms"), QStringLiteral("00:00:42."));
  EXPECT_EQ(Model().TimerMs(), 42000);
  EXPECT_EQ(Model().Context(), TInputContext::TimerMode);
}

TEST_F(RemoteControlTest, F5OpensTheCalculatorAndAnswersOnceItIsShown) {
  QTimer::singleShot(10000, &Calculator(), [this] {
    if (Calculator().isVisible()) {
      Calculator().done(0);
    }
  });
  bool shown = false;
  FOnAnswer = [&] {
    shown = Calculator().isVisible();
    EXPECT_EQ(Field("tool"), QStringLiteral("calculator"));
    const QByteArray refused = Send("target-set 01:00:00");
    EXPECT_TRUE(refused.startsWith("error\tthe time calculator is open")) << refused.toStdString();
    EXPECT_EQ(Send("key f6"), kOk);
    if (Calculator().isVisible()) {
      ADD_FAILURE() << "F6 did not close the calculator";
      Calculator().done(0);
    }
  };
  EXPECT_EQ(Send("key f5"), QByteArray("ok\ttool=calculator\n"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Model().Context(), TInputContext::ClockMode);
  EXPECT_EQ(Field("tool"), QStringLiteral("none"));
}

TEST_F(RemoteControlTest, TheActionsFailureTextIsTheAnswerAndTheBoxStillShows) {
  Send("timer");
  Send("timer-set 100:40:39");
  const QByteArray answer = Send("key ctrl+kp5");
  EXPECT_EQ(answer, QByteArray("error\tThe time editor takes times up to 99:59:59 (two hour digits); "
                               "100:40:39 is longer. Set it with the time calculator instead.\n"));
  EXPECT_EQ(FBoxes,
            QStringList{QStringLiteral("The time editor takes times up to 99:59:59 (two hour digits); "
                                       "100:40:39 is longer. Set it with the time calculator instead.")});
  EXPECT_FALSE(Editor().isVisible());
  // The next command answers for itself, and a failure outside any command reaches the box only.
  EXPECT_EQ(Send("key f1"), kOk);
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("SetTimerKey");  // the same time text, by a click of the mouse
  EXPECT_EQ(FBoxes.size(), 2);
}

TEST_F(RemoteControlTest, RequestsAreCheckedAtOnceAndRunFromTheEventLoop) {
  QByteArray answer;
  FControl->Request(QStringLiteral("bogus"), [&](const QByteArray& line) { answer = line; });
  EXPECT_TRUE(answer.startsWith("error\tunknown command 'bogus'"));
  answer.clear();
  FControl->Request(QStringLiteral("timer"), [&](const QByteArray& line) { answer = line; });
  EXPECT_TRUE(answer.isEmpty());
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);
  QCoreApplication::processEvents();
  EXPECT_EQ(answer, kOk);
  EXPECT_EQ(Model().Mode(), TClockMode::Timer);
}

}  // namespace
