/*
 * Turns the clock model into the ordered list of named, typed fields that every status outlet
 * reads, and that list into "name=value" text. Small switches map each state of the model to a
 * fixed lowercase word. ClockStatus reads the model once per field in a fixed order;
 * StatusValueText renders one value, and StatusLines joins each name with its rendered value in
 * the order of the list.
 */
#include "remote/ClockStatus.h"

#include "core/ClockModel.h"

namespace {

// Off and any value outside the listed cases fall out of the switch to "off", so a name is always
// returned; the other name functions below do the same with their last word.
QString RemainingModeName(TRemainingMode Mode) {
  switch (Mode) {
    case TRemainingMode::Hms:
      return QStringLiteral("hms");
    case TRemainingMode::Seconds:
      return QStringLiteral("seconds");
    case TRemainingMode::Off:
      break;
  }
  return QStringLiteral("off");
}

QString CueName(TCue Cue) {
  switch (Cue) {
    case TCue::Warning:
      return QStringLiteral("warning");
    case TCue::Danger:
      return QStringLiteral("danger");
    case TCue::None:
      break;
  }
  return QStringLiteral("none");
}

QString SyncName(TSyncState State) {
  switch (State) {
    case TSyncState::Synchronised:
      return QStringLiteral("yes");
    case TSyncState::NotSynchronised:
      return QStringLiteral("no");
    case TSyncState::Unknown:
      break;
  }
  return QStringLiteral("unknown");
}

QString TriggerName(TTriggerState Trigger) {
  switch (Trigger) {
    case TTriggerState::Armed:
      return QStringLiteral("armed");
    case TTriggerState::Fired:
      return QStringLiteral("fired");
    case TTriggerState::Off:
      break;
  }
  return QStringLiteral("off");
}

}  // namespace

// The one name function seen outside this file, shared with whatever needs the tool's status name.
QString OpenToolName(TOpenTool Tool) {
  switch (Tool) {
    case TOpenTool::TimeEditor:
      return QStringLiteral("editor");
    case TOpenTool::Calculator:
      return QStringLiteral("calculator");
    case TOpenTool::None:
      break;
  }
  return QStringLiteral("none");
}

// The fields come out in this fixed order, which StatusLines keeps.
TClockStatus ClockStatus(const TClockModel& Model) {
  // The display shows the point after the seconds while the timer runs on; the status always writes it.
  QString timerText = Model.TimerText();
  // A text ending in '.' loses it, because "%1.%2" below adds the point: "X." with tenth 4 gives
  // "X.4", not "X..4".
  if (timerText.endsWith(u'.')) {
    timerText.chop(1);
  }
  const TRemainingMode remaining = Model.RemainingMode();
  // remaining_text is always present but empty while the remaining mode is off.
  return {
      {QStringLiteral("mode"),
       Model.Mode() == TClockMode::Timer ? QStringLiteral("timer") : QStringLiteral("clock")},
      {QStringLiteral("running"), Model.Running()},
      {QStringLiteral("direction"),
       Model.Direction() == TCountDirection::Down ? QStringLiteral("down") : QStringLiteral("up")},
      {QStringLiteral("timer"), QStringLiteral("%1.%2").arg(timerText).arg(Model.TimerTenth())},
      {QStringLiteral("timer_ms"), Model.TimerMs()},
      {QStringLiteral("target"), Model.TargetText()},
      {QStringLiteral("target_ms"), Model.TargetMs()},
      {QStringLiteral("remaining"), RemainingModeName(remaining)},
      {QStringLiteral("remaining_text"),
       remaining != TRemainingMode::Off ? Model.RemainingText() : QString()},
      {QStringLiteral("tool"), OpenToolName(Model.OpenTool())},
      {QStringLiteral("standby"), Model.Standby()},
      {QStringLiteral("trigger"), TriggerName(Model.Trigger())},
      {QStringLiteral("overtime"), Model.Overtime()},
      {QStringLiteral("cue"), CueName(Model.TimerCue())},
      {QStringLiteral("remaining_cue"), CueName(Model.RemainingCue())},
      {QStringLiteral("sync"), SyncName(Model.TimeSync().State)},
      {QStringLiteral("sync_error_us"), Model.TimeSync().EstimatedErrorUs},
  };
}

// Checked as bool, then as int64_t; what is left can only be the QString, so std::get cannot
// throw. For example, true gives "yes" and -5 gives "-5".
QString StatusValueText(const TStatusField& Field) {
  if (const bool* yes = std::get_if<bool>(&Field.Value)) {
    return *yes ? QStringLiteral("yes") : QStringLiteral("no");
  }
  if (const int64_t* number = std::get_if<int64_t>(&Field.Value)) {
    return QString::number(*number);
  }
  return std::get<QString>(Field.Value);
}

// For example, the fields mode "timer" and running true give the lines "mode=timer" and
// "running=yes"; one line is reserved per field.
QStringList StatusLines(const TClockStatus& Status) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(Status.size()));
  for (const TStatusField& field : Status) {
    lines << field.Name + u'=' + StatusValueText(field);
  }
  return lines;
}
