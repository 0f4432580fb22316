#include "control/ClockOperations.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "calculator/CalculatorWindow.h"
#include "control/StandbyInput.h"
#include "core/ActionGuard.h"
#include "core/ClockModel.h"
#include "core/Finally.h"
#include "core/TimeText.h"
#include "platform/audio/WaveIn.h"
#include "timeentry/TimeEditor.h"

namespace {

enum class TOffered { InBothModes, InClockMode, InTimerMode };

struct TOperationRow {
  TOperation Operation;
  const char* Name;
  TOffered Offered;
};

// Every operation once, in the enumeration's order. Setting a value is offered in both modes: the value
// waits on the hidden panel until its mode is shown.
constexpr std::array<TOperationRow, 16> kOperations{{
    {TOperation::ToClockMode, "clock", TOffered::InBothModes},
    {TOperation::ToTimerMode, "timer", TOffered::InBothModes},
    {TOperation::Start, "start", TOffered::InTimerMode},
    {TOperation::Stop, "stop", TOffered::InTimerMode},
    {TOperation::Reset, "reset", TOffered::InTimerMode},
    {TOperation::CountUp, "up", TOffered::InTimerMode},
    {TOperation::CountDown, "down", TOffered::InTimerMode},
    {TOperation::Standby, "standby", TOffered::InTimerMode},
    {TOperation::RemainingOff, "remaining", TOffered::InClockMode},
    {TOperation::RemainingHms, "remaining", TOffered::InClockMode},
    {TOperation::RemainingSeconds, "remaining", TOffered::InClockMode},
    {TOperation::EditTimer, "edit-timer", TOffered::InTimerMode},
    {TOperation::EditTarget, "edit-target", TOffered::InClockMode},
    {TOperation::OpenCalculator, "calculator", TOffered::InBothModes},
    {TOperation::SetTimer, "timer-set", TOffered::InBothModes},
    {TOperation::SetTarget, "target-set", TOffered::InBothModes},
}};

const TOperationRow& Row(TOperation Operation) {
  return kOperations.at(static_cast<size_t>(Operation));
}

}  // namespace

const char* OperationName(TOperation Operation) {
  return Row(Operation).Name;
}

TClockOperations::TClockOperations(TClockModel& Model, TTimeEditor& Editor, TCalculatorWindow& Calculator,
                                   TStandbyInput& StandbyInput)
    : FModel(Model), FEditor(Editor), FCalculator(Calculator), FStandbyInput(StandbyInput) {
  // The countdown ends one period after zero: stopped, counting up, at zero, with the keys to match.
  connect(&FModel, &TClockModel::CountdownEnded, this, [this] {
    Run(TOperation::Stop);
    Run(TOperation::CountUp);
    Run(TOperation::Reset);
  });
  connect(&FStandbyInput, &TStandbyInput::Opened, this, &TClockOperations::StandbyCaptureOpened);
  connect(&FStandbyInput, &TStandbyInput::OpenFailed, this, &TClockOperations::StandbyCaptureFailed);
  connect(&FStandbyInput, &TStandbyInput::SoundStarted, this, &TClockOperations::StartFromSound);
}

std::optional<QString> TClockOperations::Refusal(TOperation Operation) const {
  const TOperationRow& row = Row(Operation);
  const bool timerMode = FModel.Mode() == TClockMode::Timer;
  if (row.Offered == TOffered::InClockMode && timerMode) {
    return QStringLiteral("%1: only in clock mode").arg(QLatin1String(row.Name));
  }
  if (row.Offered == TOffered::InTimerMode && !timerMode) {
    return QStringLiteral("%1: only in timer mode").arg(QLatin1String(row.Name));
  }
  return std::nullopt;
}

std::optional<QString> TClockOperations::Run(TOperation Operation, const TTimeValue& Value) {
  if (std::optional<QString> refusal = Refusal(Operation)) {
    return refusal;
  }
  RunAction([&] {
    Perform(Operation, Value);
    emit Ran(Operation);
  });
  return std::nullopt;
}

void TClockOperations::Perform(TOperation Operation, const TTimeValue& Value) {
  switch (Operation) {
    case TOperation::ToClockMode:
      if (FModel.Mode() == TClockMode::Timer) {
        if (!FModel.CueRules().KeepRunning) {
          Run(TOperation::Stop);  // with the keep-running cue the timer runs on unseen
        }
        FModel.SetMode(TClockMode::Clock);
      }
      break;
    case TOperation::ToTimerMode:
      if (FModel.Mode() == TClockMode::Clock) {
        Run(TOperation::RemainingOff);
        FModel.SetMode(TClockMode::Timer);
      }
      break;
    case TOperation::Start:
      LeaveStandby();
      FModel.SetRunning(true);
      break;
    case TOperation::Stop:
      LeaveStandby();
      FModel.SetRunning(false);
      break;
    case TOperation::Reset:
      FModel.ResetTimer();
      break;
    case TOperation::CountUp:
      FModel.SetDirection(TCountDirection::Up);
      break;
    case TOperation::CountDown:
      FModel.SetDirection(TCountDirection::Down);
      break;
    case TOperation::Standby:
      // Sound start keys that cannot be used end the operation before anything changes. The capture opens
      // off this thread; a failure comes back through StandbyCaptureFailed.
      FStandbyInput.CheckSoundStart();
      FModel.SetRunning(false);
      FStandbyInput.DisarmSoundStart();
      FModel.SetTrigger(TTriggerState::Off);
      FModel.SetStandby(true);
      FStandbyInput.Start();
      break;
    case TOperation::RemainingOff:
      FModel.SetRemainingMode(TRemainingMode::Off);
      break;
    case TOperation::RemainingHms:
      FModel.SetRemainingMode(TRemainingMode::Hms);
      break;
    case TOperation::RemainingSeconds:
      FModel.SetRemainingMode(TRemainingMode::Seconds);
      break;
    case TOperation::EditTimer:
      if (const std::optional<TTimeValue> edited = EditTime(FModel.TimerText())) {
        FModel.SetTimer(edited->Text, edited->Ms);
      }
      break;
    case TOperation::EditTarget:
      if (const std::optional<TTimeValue> edited = EditTime(FModel.TargetText())) {
        FModel.SetTarget(edited->Text, edited->Ms);
      }
      break;
    case TOperation::OpenCalculator:
      Calculate();
      break;
    case TOperation::SetTimer:
      FModel.SetTimer(Value.Text, Value.Ms);
      break;
    case TOperation::SetTarget:
      FModel.SetTarget(Value.Text, Value.Ms);
      break;
  }
}

void TClockOperations::LeaveStandby() {
  FStandbyInput.DisarmSoundStart();
  FModel.SetStandby(false);
  FModel.SetTrigger(TTriggerState::Off);
}

void TClockOperations::StandbyCaptureOpened() {
  if (FModel.Standby() && FStandbyInput.AutoStart() && FModel.Trigger() == TTriggerState::Off) {
    FStandbyInput.ArmSoundStart();
    FModel.SetTrigger(TTriggerState::Armed);
  }
}

// The timer stays stopped; the stand-by is over, so the panel shows STOP.
void TClockOperations::StandbyCaptureFailed(const QString& Reason) {
  FModel.SetStandby(false);
  FModel.SetTrigger(TTriggerState::Off);
  RunAction([&Reason] { throw EAudioInputError(Reason.toStdString()); });
}

// The timer counts from the sound's first sample: it starts as the start key starts it, then steps by the
// time that has passed since that sample, so that each later step shows the time since the sound.
void TClockOperations::StartFromSound(int64_t FirstSampleNs) {
  if (FModel.Trigger() != TTriggerState::Armed || !FModel.Standby()) {
    return;  // the stand-by ended while the news was on its way
  }
  if (Run(TOperation::Start) || !FModel.Running()) {
    return;
  }
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  const int64_t sinceMs = std::max<int64_t>(0, (now - FirstSampleNs + 500'000) / 1'000'000);
  if (sinceMs > 0) {
    FModel.StepTimer(sinceMs);
  }
  FModel.SetTrigger(TTriggerState::Fired);
  emit StartedFromSound(sinceMs);
}

// A tool is opened only from a mode's operation, never from inside another tool: when it closes, the
// keys go back to the mode.
template <class TShow>
auto TClockOperations::WhileOpen(TOpenTool Tool, TShow Show) {
  FModel.SetOpenTool(Tool);
  const TFinally closed([this] { FModel.SetOpenTool(TOpenTool::None); });
  return Show();
}

std::optional<TTimeValue> TClockOperations::EditTime(const QString& Shown) {
  // The editor's fields hold two digits each: a time of 100 hours or more (from the calculator or a time
  // set from outside) would open cut short, so it does not open at all and the box says why.
  if (Shown.indexOf(u':') > 2) {
    QString time = Shown;
    if (time.endsWith(u'.')) {
      time.chop(1);
    }
    throw std::runtime_error(QStringLiteral("The time editor takes times up to 99:59:59 (two hour digits); "
                                            "%1 is longer. Set it with the time calculator instead.")
                                 .arg(time)
                                 .toStdString());
  }
  const THmsFields preset = ReadTimeText(Shown);
  const std::optional<THmsFields> edited =
      WhileOpen(TOpenTool::TimeEditor, [&] { return FEditor.Edit(preset); });
  if (!edited) {
    return std::nullopt;  // closed other than by OK: nothing was chosen
  }
  return TTimeValue{FormatHms(edited->Hours, edited->Minutes, edited->Seconds),
                    HmsToMs(edited->Hours, edited->Minutes, edited->Seconds)};
}

// The answer is taken however the calculator was closed. A negative answer gives zero; otherwise the
// text shows as it stands (three hour digits from 100 hours on) with the calculator's own 64-bit value.
void TClockOperations::Calculate() {
  const bool timerMode = FModel.Mode() == TClockMode::Timer;
  const TCalculatorAnswer answer =
      WhileOpen(TOpenTool::Calculator, [this] { return FCalculator.Calculate(); });
  const TTimeValue value =
      answer.Ms < 0 ? TTimeValue{QStringLiteral("00:00:00"), 0} : TTimeValue{answer.Text, answer.Ms};
  if (timerMode) {
    FModel.SetTimer(value.Text, value.Ms);
  } else {
    FModel.SetTarget(value.Text, value.Ms);
  }
}
