#include "core/ClockModel.h"

#include "core/Finally.h"
#include "core/TimeText.h"

template <class T>
void TClockModel::Set(T& Field, T Value, TClockField Which) {
  if (Field == Value) {
    return;
  }
  Field = std::move(Value);
  emit Changed(Which);
  UpdateCues();
}

void TClockModel::SetCueRules(const TCueRules& Rules) {
  FCueRules = Rules;
  UpdateCues();
}

TCue TClockModel::CueFor(int64_t LeftMs) const {
  if (FCueRules.DangerAtMs > 0 && LeftMs <= FCueRules.DangerAtMs) {
    return TCue::Danger;
  }
  if (FCueRules.WarnAtMs > 0 && LeftMs <= FCueRules.WarnAtMs) {
    return TCue::Warning;
  }
  return TCue::None;
}

void TClockModel::UpdateCues() {
  TCue timer = TCue::None;
  if (FOvertime) {
    timer = TCue::Danger;
  } else if (FRunning && FDirection == TCountDirection::Down) {
    timer = CueFor(FTimerMs);
  }
  const TCue remaining =
      FRemainingMode != TRemainingMode::Off && FRemainingMs >= 0 ? CueFor(FRemainingMs) : TCue::None;
  if (timer != FTimerCue || remaining != FRemainingCue) {
    FTimerCue = timer;
    FRemainingCue = remaining;
    emit Changed(TClockField::Cue);
  }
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
  UpdateCues();
}

void TClockModel::SetTimer(const QString& Text, int64_t Ms) {
  const TClockFields value = Ms != FTimerMs ? TClockFields(TClockField::TimerValue) : TClockFields();
  FTimerMs = Ms;
  FCarriedNs = 0;
  FOvertime = false;
  // The seconds field of the value, not of the text: with "00:00:01" set, the text changes when the
  // value's second does.
  FTextSecond = static_cast<int32_t>(Ms / 1000 % 60);
  // With its point, as a step writes it: the tenths digit follows the point, never the seconds.
  SetTimerDisplay(Text + u'.', 0, value);
}

void TClockModel::ResetTimer() {
  const TClockFields value = FTimerMs != 0 ? TClockFields(TClockField::TimerValue) : TClockFields();
  FTimerMs = 0;
  FTextSecond = 0;
  FCarriedNs = 0;
  FOvertime = false;
  SetTimerDisplay(QStringLiteral("00:00:00."), 0, value);
}

bool TClockModel::StepTimer(int64_t PeriodMs) {
  constexpr int64_t kDayMs = 86400000;
  const int64_t before = FTimerMs;
  if (FOvertime) {
    FTimerMs += PeriodMs;  // the time over zero counts up, without the day's wrap
  } else if (FDirection == TCountDirection::Up) {
    FTimerMs += PeriodMs;
    if (FTimerMs == kDayMs) {  // only equality wraps: a value set above a day counts on
      FTimerMs = 0;
    }
  } else {
    FTimerMs -= PeriodMs;
    if (FTimerMs < 0) {
      emit ZeroPassed();
      if (!FCueRules.Overtime) {
        emit CountdownEnded();  // its handler stops the timer, counts up and resets the display
        return false;
      }
      FOvertime = true;
      FTimerMs = -FTimerMs;
      FTextSecond = -1;  // the text gains its sign
    }
  }
  // Each text is rewritten only when what it shows changes.
  const TSplitTime split = SplitMs(FTimerMs);
  QString text = FTimerText;
  if (split.Seconds != FTextSecond) {
    text = FormatHms(split.Hours, split.Minutes, split.Seconds) + u'.';
    if (FOvertime) {
      text.prepend(u'+');
    }
    FTextSecond = split.Seconds;
  }
  SetTimerDisplay(text, split.Milliseconds / 100,
                  FTimerMs != before ? TClockFields(TClockField::TimerValue) : TClockFields());
  return true;
}

void TClockModel::SetTarget(const QString& Text, int64_t Ms) {
  if (Text == FTargetText && Ms == FTargetMs) {
    return;
  }
  FTargetText = Text;
  FTargetMs = Ms;
  // The text worked out for the old target is no answer for the new one: a target that has passed
  // leaves the display empty, as it is when the display is switched on after it.
  TClockFields changed = TClockField::Target;
  if (!FRemainingText.isEmpty()) {
    FRemainingText.clear();
    changed |= TClockField::RemainingText;
  }
  FRemainingMs = -1;  // worked out anew at the next second
  emit Changed(changed);
  UpdateCues();
}

void TClockModel::SetRemainingMode(TRemainingMode Mode) {
  Set(FRemainingMode, Mode, TClockField::RemainingMode);
}

void TClockModel::SetTimeSync(const TTimeSyncState& State) {
  Set(FTimeSync, State, TClockField::TimeSync);
}

void TClockModel::ShowSecond(int Hour, int Minute, int Second) {
  // Announced once the second's state is in place, so that what rides on it reads this second's values.
  const TFinally announce([this] { emit SecondShown(); });
  if (FRemainingMode == TRemainingMode::Off) {
    FRemainingMs = -1;
    Set(FRemainingText, QString(), TClockField::RemainingText);
    return;
  }
  constexpr int64_t kDayMs = 86400000;
  int64_t remaining = FTargetMs - HmsToMs(Hour, Minute, Second);
  if (remaining < 0 && FCueRules.NextDay) {
    remaining += (-remaining + kDayMs - 1) / kDayMs * kDayMs;  // the target's next occurrence
  }
  if (remaining < 0) {
    return;
  }
  FRemainingMs = remaining;
  QString text;
  if (FRemainingMode == TRemainingMode::Hms) {
    const TSplitTime split = SplitMs(remaining);
    text = FormatHms(split.Hours, split.Minutes, split.Seconds);
  } else {
    text = QString::number(remaining / 1000);
  }
  Set(FRemainingText, std::move(text), TClockField::RemainingText);
  UpdateCues();
}
