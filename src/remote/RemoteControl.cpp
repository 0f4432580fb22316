/*
 * Turns parsed remote commands into clock operations, hot-key dispatches or a raising of the
 * windows, and answers each once. Request parses the line and replies at once when it is no
 * command; otherwise it queues Run on the event loop, so the caller returns first. Run refuses
 * panel commands while a tool is open, then performs the command. Whichever comes first becomes
 * the answer: a failure reported by the action, the modal loop of a tool that opened, a refusal,
 * or the final ok.
 */
#include "remote/RemoteControl.h"

#include <QTimer>

#include <algorithm>

#include "control/ClockOperations.h"
#include "control/HotKeyDispatcher.h"
#include "core/ActionGuard.h"
#include "core/ClockModel.h"
#include "remote/ClockStatus.h"
#include "remote/RemoteCommand.h"

namespace {

// The panel's buttons cannot be reached while a tool holds the input; keys can (they press the tool's).
bool NeedsPanel(TRemoteVerb Verb) {
  // Key, Status and Raise also work while a tool holds the input.
  switch (Verb) {
    case TRemoteVerb::Key:
    case TRemoteVerb::Status:
    case TRemoteVerb::Raise:
      return false;
    default:
      return true;
  }
}

// Indexed by RemMode, in the same order as the parser's mode names.
constexpr TOperation kRemaining[] = {TOperation::RemainingOff, TOperation::RemainingHms,
                                     TOperation::RemainingSeconds};

}  // namespace

TRemoteControl::TRemoteControl(TClockModel& Model, TClockOperations& Operations, THotKeyDispatcher& HotKeys,
                               std::function<void()> Raise)
    : FModel(Model), FOperations(Operations), FHotKeys(HotKeys), FRaise(std::move(Raise)) {
}

std::optional<QString> TRemoteControl::Perform(const TRemoteCommand& Command) {
  // Built for every verb, but only the two set operations use it.
  const TTimeValue value{Command.TimeText, Command.TimeMs};
  switch (Command.Verb) {
    case TRemoteVerb::Key:
      // A dispatch returns no refusal; a failure inside it arrives through the failure listener in
      // Run.
      FHotKeys.Dispatch(Command.Key);
      return std::nullopt;
    case TRemoteVerb::Clock:
      return FOperations.Run(TOperation::ToClockMode);
    case TRemoteVerb::Timer:
      return FOperations.Run(TOperation::ToTimerMode);
    case TRemoteVerb::Start:
      return FOperations.Run(TOperation::Start);
    case TRemoteVerb::Stop:
      return FOperations.Run(TOperation::Stop);
    case TRemoteVerb::Reset:
      return FOperations.Run(TOperation::Reset);
    case TRemoteVerb::Up:
      return FOperations.Run(TOperation::CountUp);
    case TRemoteVerb::Down:
      return FOperations.Run(TOperation::CountDown);
    case TRemoteVerb::Standby:
      return FOperations.Run(TOperation::Standby);
    case TRemoteVerb::Remaining:
      // The clamp keeps a RemMode that did not come from the parser from indexing outside the
      // three entries.
      return FOperations.Run(kRemaining[std::clamp(Command.RemMode, 0, 2)]);
    case TRemoteVerb::TimerSet:
      return FOperations.Run(TOperation::SetTimer, value);
    case TRemoteVerb::TargetSet:
      return FOperations.Run(TOperation::SetTarget, value);
    case TRemoteVerb::Raise:
      FRaise();
      return std::nullopt;
    case TRemoteVerb::Status:
      return std::nullopt;
  }
  return std::nullopt;
}

void TRemoteControl::Request(const QString& Line, TReply Reply) {
  TRemoteParse parsed = ParseRemoteCommand(Line);
  if (!parsed.Command) {
    Reply(RemoteErrorAnswer(parsed.Error));
    return;
  }
  // The command is copied into the lambda because parsed is local; queued on this object, Run
  // starts only after Request has returned.
  QMetaObject::invokeMethod(
      this, [this, command = *parsed.Command, reply = std::move(Reply)] { Run(command, reply); },
      Qt::QueuedConnection);
}

void TRemoteControl::Run(const TRemoteCommand& Command, const TReply& Reply) {
  const TOpenTool tool = FModel.OpenTool();
  if (NeedsPanel(Command.Verb) && tool != TOpenTool::None) {
    Reply(RemoteErrorAnswer(QStringLiteral("the time %1 is open: close it first (key F6 presses its OK)")
                                .arg(OpenToolName(tool))));
    return;
  }
  bool answered = false;
  // std::exchange lets only the first answer through; later ones, such as the ok after a modal
  // loop ends, are dropped.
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
  connect(&shown, &QTimer::timeout, this,
          [&] { answer(RemoteOkAnswer({QStringLiteral("tool=%1").arg(OpenToolName(FModel.OpenTool()))})); });
  // The timer is local, so it can only fire while Perform is still running, that is, inside a
  // nested event loop; it then reports the tool open at that moment.
  shown.start(0);
  if (const std::optional<QString> refusal = Perform(Command)) {
    answer(RemoteErrorAnswer(*refusal));
    return;
  }
  // Status sends its key=value fields; every other verb sends a bare "ok".
  answer(Command.Verb == TRemoteVerb::Status ? RemoteOkAnswer(Status()) : RemoteOkAnswer());
}

QStringList TRemoteControl::Status() const {
  return StatusLines(ClockStatus(FModel));
}
