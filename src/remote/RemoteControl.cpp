#include "remote/RemoteControl.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <memory>

#include "clock/wMain.h"
#include "control/HotKeyDispatcher.h"
#include "control/HotKeyTables.h"
#include "control/WControl.h"
#include "core/ActionGuard.h"
#include "remote/RemoteCommand.h"
#include "timer/SVATimer.h"

namespace {

using K = THotKeyKind;
using P = TFrmCntrl;

// The panel's buttons and tabs, run as the hot keys run them; a latching button is latched, as a click
// of the mouse latches it.
const THotKeyRow kToClock[] = {{0, K::Handler, &P::AtimerModeBtn1Click}};
const THotKeyRow kToTimer[] = {{0, K::Handler, &P::AtimerModeBtn2Click}};
const THotKeyRow kStart[] = {{0, K::ClickDown, nullptr, &P::AtimerStartBtn}};
const THotKeyRow kStop[] = {{0, K::ClickDown, nullptr, &P::AtimerStopBtn}};
const THotKeyRow kReset[] = {{0, K::Click, nullptr, &P::AtimerResetBtn}};
const THotKeyRow kUp[] = {{0, K::ClickDown, nullptr, &P::BTimerCUpBtn}};
const THotKeyRow kDown[] = {{0, K::ClickDown, nullptr, &P::BTimerCDwnBtn}};
const THotKeyRow kStandby[] = {{0, K::ClickDown, nullptr, &P::AtimerStbBtn}};
const THotKeyRow kRemaining[][1] = {
    {{0, K::HandlerDown, &P::RemOffBtnClick, &P::RemOffBtn}},
    {{0, K::HandlerDown, &P::RemTimeBtnClick, &P::RemTimeBtn}},
    {{0, K::HandlerDown, &P::RemSecBtnClick, &P::RemSecBtn}},
};

const char* ToolName(int32_t Context) {
  switch (Context) {
    case 2:
      return "editor";
    case 3:
      return "calculator";
    default:
      return "none";
  }
}

bool TimerMode() {
  return !FrmCntrl->ATimerControlPnl->isHidden();
}

// The panel's buttons cannot be reached while a tool holds the input; keys can (they press the tool's).
bool NeedsPanel(TRemoteVerb Verb) {
  switch (Verb) {
    case TRemoteVerb::Key:
    case TRemoteVerb::Status:
    case TRemoteVerb::Raise:
      return false;
    default:
      return true;
  }
}

void RaiseWindows() {
  for (QWidget* window :
       {static_cast<QWidget*>(FrmMain), static_cast<QWidget*>(FrmCntrl), QApplication::activeModalWidget()}) {
    if (window != nullptr && window->isVisible()) {
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->raise();
      window->activateWindow();
    }
  }
}

void Perform(const TRemoteCommand& Command) {
  THotKeyDispatcher& keys = FrmCntrl->HotKeys();
  switch (Command.Verb) {
    case TRemoteVerb::Key:
      keys.Dispatch(Command.Key);
      break;
    case TRemoteVerb::Clock:
      if (TimerMode()) {
        keys.RunRows(kToClock);
      }
      break;
    case TRemoteVerb::Timer:
      if (!TimerMode()) {
        keys.RunRows(kToTimer);
      }
      break;
    case TRemoteVerb::Start:
      keys.RunRows(kStart);
      break;
    case TRemoteVerb::Stop:
      keys.RunRows(kStop);
      break;
    case TRemoteVerb::Reset:
      keys.RunRows(kReset);
      break;
    case TRemoteVerb::Up:
      keys.RunRows(kUp);
      break;
    case TRemoteVerb::Down:
      keys.RunRows(kDown);
      break;
    case TRemoteVerb::Standby:
      keys.RunRows(kStandby);
      break;
    case TRemoteVerb::Remaining:
      keys.RunRows(kRemaining[Command.RemMode]);
      break;
    case TRemoteVerb::TimerSet:
      RunAction([&] { FrmCntrl->TakeTimerTime(Command.TimeText, Command.TimeMs); });
      break;
    case TRemoteVerb::TargetSet:
      RunAction([&] { FrmCntrl->TakeTargetTime(Command.TimeText, Command.TimeMs); });
      break;
    case TRemoteVerb::Raise:
      RaiseWindows();
      break;
    case TRemoteVerb::Status:
      break;
  }
}

}  // namespace

void TRemoteControl::Request(const QString& Line, TReply Reply) {
  TRemoteParse parsed = ParseRemoteCommand(Line);
  if (!parsed.Command) {
    Reply(RemoteErrorAnswer(parsed.Error));
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, command = *parsed.Command, reply = std::move(Reply)] { Run(command, reply); },
      Qt::QueuedConnection);
}

void TRemoteControl::Run(const TRemoteCommand& Command, const TReply& Reply) {
  const int32_t context = FrmCntrl->Context();
  if (NeedsPanel(Command.Verb) && context >= 2) {
    Reply(
        RemoteErrorAnswer(QStringLiteral("the time %1 is open: close it first (key F6 presses its OK)")
                              .arg(context == 2 ? QStringLiteral("editor") : QStringLiteral("calculator"))));
    return;
  }
  bool answered = false;
  const auto answer = [&](const QByteArray& Answer) {
    if (!std::exchange(answered, true)) {
      Reply(Answer);
    }
  };
  // The first failure inside the action is the answer; the error box shows it at the clock as well.
  const TActionFailureListener failures([&](const QString& Message) { answer(RemoteErrorAnswer(Message)); });
  // An event loop that runs while the action has not returned is a tool's modal loop: the tool is shown.
  QTimer shown;
  shown.setSingleShot(true);
  connect(&shown, &QTimer::timeout, this, [&] {
    answer(RemoteOkAnswer({QStringLiteral("tool=%1").arg(QLatin1String(ToolName(FrmCntrl->Context())))}));
  });
  shown.start(0);
  Perform(Command);
  answer(Command.Verb == TRemoteVerb::Status ? RemoteOkAnswer(Status()) : RemoteOkAnswer());
}

QStringList TRemoteControl::Status() {
  const TClockState& state = FrmMain->State();
  QString timerText = FrmMain->StopWDspLbl->text();
  if (timerText.endsWith(u'.')) {
    timerText.chop(1);
  }
  static const char* const kRemaining[] = {"off", "hms", "seconds"};
  const int32_t remMode = state.FRemMode;
  return {
      QStringLiteral("mode=%1").arg(TimerMode() ? u"timer" : u"clock"),
      QStringLiteral("running=%1").arg(FrmMain->StopWTimer->Enabled() ? u"yes" : u"no"),
      QStringLiteral("direction=%1").arg(state.FCountDir == 1 ? u"down" : u"up"),
      QStringLiteral("timer=%1.%2").arg(timerText, FrmMain->StopWDspMsLbl->text()),
      QStringLiteral("timer_ms=%1").arg(state.FTimerMs),
      QStringLiteral("target=%1").arg(FrmCntrl->AlermTimeLbl->text()),
      QStringLiteral("target_ms=%1").arg(state.FTargetMs),
      QStringLiteral("remaining=%1")
          .arg(QLatin1String(remMode >= 0 && remMode <= 2 ? kRemaining[remMode] : "off")),
      QStringLiteral("remaining_text=%1").arg(remMode != 0 ? FrmMain->RemLbl->text() : QString()),
      QStringLiteral("tool=%1").arg(QLatin1String(ToolName(FrmCntrl->Context()))),
  };
}
