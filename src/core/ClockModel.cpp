#include "core/ClockModel.h"

#include "core/TimeText.h"

template <class T>
void TClockModel::Set(T& Field, T Value, TClockField Which) {
  if (Field == Value) {
    return;
  }
  Field = std::move(Value);
  emit Changed(Which);
}

void TClockModel::SetMode(TClockMode Mode) {
  Set(FMode, Mode, TClockField::Mode);
}

void TClockModel::SetOpenTool(TOpenTool Tool) {
  Set(FOpenTool, Tool, TClockField::OpenTool);
}

TInputContext TClockModel::Context() const {
  switch (FOpenTool) {
    case TOpenTool::TimeEditor:
      return TInputContext::TimeEditor;
    case TOpenTool::Calculator:
      return TInputContext::Calculator;
    case TOpenTool::None:
      break;
  }
  return FMode == TClockMode::Timer ? TInputContext::TimerMode : TInputContext::ClockMode;
}

void TClockModel::SetRunning(bool Running) {
  Set(FRunning, Running, TClockField::Running);
}

void TClockModel::SetDirection(TCountDirection Direction) {
  Set(FDirection, Direction, TClockField::Direction);
}

void TClockModel::SetStandby(bool Standby) {
  Set(FStandby, Standby, TClockField::Standby);
}

void TClockModel::SetTrigger(TTriggerState Trigger) {
  Set(FTrigger, Trigger, TClockField::Trigger);
}

void TClockModel::SetTimerDisplay(const QString& Text, int32_t Tenth, TClockFields Also) {
  TClockFields changed = Also;
  if (Text != FTimerText || Tenth != FTimerTenth) {
    FTimerText = Text;
    FTimerTenth = Tenth;
    changed |= TClockField::TimerText;
  }
  if (changed) {
    emit Changed(changed);
  }
}

void TClockModel::SetTimer(const QString& Text, int64_t Ms) {
  const TClockFields value = Ms != FTimerMs ? TClockFields(TClockField::TimerValue) : TClockFields();
  FTimerMs = Ms;
  // The seconds field of the value, not of the text: with "00:00:01" set, the text changes when the
  // value's second does.
  FTextSecond = static_cast<int32_t>(Ms / 1000 % 60);
  SetTimerDisplay(Text, 0, value);
}

void TClockModel::ResetTimer() {
  const TClockFields value = FTimerMs != 0 ? TClockFields(TClockField::TimerValue) : TClockFields();
  FTimerMs = 0;
  FTextSecond = 0;
  SetTimerDisplay(QStringLiteral("00:00:00."), 0, value);
}

void TClockModel::StepTimer(int64_t PeriodMs) {
  constexpr int64_t kDayMs = 86400000;
  const int64_t before = FTimerMs;
  if (FDirection == TCountDirection::Up) {
    FTimerMs += PeriodMs;
    if (FTimerMs == kDayMs) {  // only equality wraps: a value set above a day counts on
      FTimerMs = 0;
    }
  } else {
    FTimerMs -= PeriodMs;
    if (FTimerMs < 0) {
      emit CountdownEnded();  // its handler stops the timer, counts up and resets the display
      return;
    }
  }
  // Each text is rewritten only when what it shows changes.
  const TSplitTime split = SplitMs(FTimerMs);
  QString text = FTimerText;
  if (split.Seconds != FTextSecond) {
    text = FormatHms(split.Hours, split.Minutes, split.Seconds) + u'.';
    FTextSecond = split.Seconds;
  }
  SetTimerDisplay(text, split.Milliseconds / 100,
                  FTimerMs != before ? TClockFields(TClockField::TimerValue) : TClockFields());
}

void TClockModel::SetTarget(const QString& Text, int64_t Ms) {
  if (Text == FTargetText && Ms == FTargetMs) {
    return;
  }
  FTargetText = Text;
  FTargetMs = Ms;
  emit Changed(TClockField::Target);
}

void TClockModel::SetRemainingMode(TRemainingMode Mode) {
  Set(FRemainingMode, Mode, TClockField::RemainingMode);
}

void TClockModel::ShowSecond(int Hour, int Minute, int Second) {
  if (FRemainingMode == TRemainingMode::Off) {
    Set(FRemainingText, QString(), TClockField::RemainingText);
    return;
  }
  const int64_t remaining = FTargetMs - HmsToMs(Hour, Minute, Second);
  if (remaining < 0) {
    return;
  }
  QString text;
  if (FRemainingMode == TRemainingMode::Hms) {
    const TSplitTime split = SplitMs(remaining);
    text = FormatHms(split.Hours, split.Minutes, split.Seconds);
  } else {
    text = QString::number(remaining / 1000);
  }
  Set(FRemainingText, std::move(text), TClockField::RemainingText);
}
