#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

#include <cstdint>

#include "core/CueRules.h"
#include "core/TimeSyncState.h"

// What the main window shows: the time of day, or the stopwatch / countdown.
enum class TClockMode { Clock, Timer };

// The tool window that is open (modal), if any.
enum class TOpenTool { None, TimeEditor, Calculator };

// Whom the hot keys work: the control panel in one of its two modes, or the tool that is open.
enum class TInputContext { ClockMode, TimerMode, TimeEditor, Calculator };

enum class TCountDirection { Up, Down };

// What the clock shows in its date window in clock mode: the date and weekday, or the time left to the
// target time of day as h:m:s or as seconds.
enum class TRemainingMode { Off, Hms, Seconds };

// How a display is cued: as usual, amber (the warning time reached) or red (the danger time reached, or a
// countdown past zero counting its overtime).
enum class TCue { None, Warning, Danger };

// The sound start ([TRIGGER] AUTOSTART=1): off, listening for the start level during a stand-by, or having
// started the timer from sound (until the next stand-by).
enum class TTriggerState { Off, Armed, Fired };

// The parts of the clock's state, for the change signal.
enum class TClockField : uint32_t {
  Mode = 1u << 0,
  OpenTool = 1u << 1,
  Running = 1u << 2,
  Direction = 1u << 3,
  TimerValue = 1u << 4,  // the value in milliseconds
  TimerText = 1u << 5,   // the h:m:s text or the tenths digit shown
  Target = 1u << 6,
  RemainingMode = 1u << 7,
  RemainingText = 1u << 8,
  Standby = 1u << 9,
  Cue = 1u << 10,  // the cue of the timer or of the remaining display, or the overtime
  TimeSync = 1u << 11,
  Trigger = 1u << 12,
};
Q_DECLARE_FLAGS(TClockFields, TClockField)
Q_DECLARE_OPERATORS_FOR_FLAGS(TClockFields)

// The clock's state in one place. The windows draw from it, the operations change it, and `status`
// reads it. Changed is emitted once for every real change, with the fields that changed; a setter given
// the value already held emits nothing. Main thread only. Nothing of it is saved: every run starts from
// zero.
class TClockModel final : public QObject {
  Q_OBJECT

 public:
  explicit TClockModel(const TCueRules& Rules = {}) : FCueRules(Rules) {}

  TClockMode Mode() const { return FMode; }
  void SetMode(TClockMode Mode);
  TOpenTool OpenTool() const { return FOpenTool; }
  void SetOpenTool(TOpenTool Tool);
  // The open tool, else the mode.
  TInputContext Context() const;

  bool Running() const { return FRunning; }
  void SetRunning(bool Running);
  TCountDirection Direction() const { return FDirection; }
  void SetDirection(TCountDirection Direction);
  // Raised by a stand-by; lowered when the timer starts or stops or the stand-by's capture fails.
  bool Standby() const { return FStandby; }
  void SetStandby(bool Standby);
  TTriggerState Trigger() const { return FTrigger; }
  void SetTrigger(TTriggerState Trigger);

  // The timer's value and what its display shows: the h:m:s text with its point (as the tick writes it,
  // "00:01:02.", or as a time set wrote it, "00:05:00.") and the tenths digit.
  int64_t TimerMs() const { return FTimerMs; }
  const QString& TimerText() const { return FTimerText; }
  int32_t TimerTenth() const { return FTimerTenth; }
  // A new value with its text as set ("hh:mm:ss", more hour digits where needed; the point is added),
  // tenths 0; a running timer goes on from it. Its text stays until the seconds change.
  void SetTimer(const QString& Text, int64_t Ms);
  // Zero, "00:00:00." and tenths 0.
  void ResetTimer();
  // One period of the running timer, by the direction. Counting up wraps to zero at exactly a day (a
  // value set above a day counts on); counting down, a value below zero emits ZeroPassed and then
  // CountdownEnded, whose handler stops, turns and resets the timer, and false is returned - or, with the
  // overtime cue, it goes on counting the time over zero up. Each text changes only when the field it
  // shows changes.
  bool StepTimer(int64_t PeriodMs);
  // The part of a period the timer had run when it stopped, in nanoseconds: its next start goes on from
  // there, so that stopping loses no running time. A time set and a reset clear it. Nothing shows it, so
  // it changes without a signal.
  int64_t CarriedNs() const { return FCarriedNs; }
  void SetCarriedNs(int64_t Ns) { FCarriedNs = Ns; }
  // A countdown past zero counting its overtime: the text carries a "+" before it, the value counts up.
  // Ended by a reset or a time set.
  bool Overtime() const { return FOvertime; }

  // The on-air cues; all off unless set.
  const TCueRules& CueRules() const { return FCueRules; }
  void SetCueRules(const TCueRules& Rules);
  // The cue of the timer's digits: a running countdown at or below a threshold, or the overtime.
  TCue TimerCue() const { return FTimerCue; }
  // The cue of the remaining display, by the time left to the target.
  TCue RemainingCue() const { return FRemainingCue; }

  // The target time of day and its text as set. A new target clears the remaining text: the next
  // second writes it afresh, or leaves it empty when the new target has passed.
  int64_t TargetMs() const { return FTargetMs; }
  const QString& TargetText() const { return FTargetText; }
  void SetTarget(const QString& Text, int64_t Ms);

  TRemainingMode RemainingMode() const { return FRemainingMode; }
  void SetRemainingMode(TRemainingMode Mode);
  // The remaining text as last worked out; empty while the remaining display is off.
  const QString& RemainingText() const { return FRemainingText; }
  // Whether the system clock is synchronised, as last learnt.
  const TTimeSyncState& TimeSync() const { return FTimeSync; }
  void SetTimeSync(const TTimeSyncState& State);

  // The first tick of a new second: the time left to the target, in the remaining mode. Once the
  // target has passed, the text written last stays (00:00:00 for the target reached) until the target
  // changes; with the next-day cue, a target earlier in the day counts to its next occurrence instead.
  void ShowSecond(int Hour, int Minute, int Second);

 signals:
  void Changed(TClockFields Fields);
  // The countdown went below zero.
  void ZeroPassed();
  // The countdown ended at zero (not emitted while the overtime cue counts on).
  void CountdownEnded();
  // The clock tick reached a new second (ShowSecond): once a second, whether or not anything changed,
  // for periodic work that rides on the tick that runs anyway instead of a timer of its own.
  void SecondShown();

 private:
  template <class T>
  void Set(T& Field, T Value, TClockField Which);
  void SetTimerDisplay(const QString& Text, int32_t Tenth, TClockFields Also);
  // Works the cues out afresh; Changed(Cue) when one changed.
  void UpdateCues();
  TCue CueFor(int64_t LeftMs) const;

  TClockMode FMode = TClockMode::Clock;
  TOpenTool FOpenTool = TOpenTool::None;
  bool FRunning = false;
  TCountDirection FDirection = TCountDirection::Up;
  bool FStandby = false;
  TTriggerState FTrigger = TTriggerState::Off;
  int64_t FTimerMs = 0;
  QString FTimerText = QStringLiteral("00:00:00.");
  int32_t FTimerTenth = 0;
  // The seconds field the h:m:s text was last written for (a time set writes its own text).
  int32_t FTextSecond = 0;
  int64_t FCarriedNs = 0;
  int64_t FTargetMs = 0;
  QString FTargetText = QStringLiteral("00:00:00");
  TRemainingMode FRemainingMode = TRemainingMode::Off;
  QString FRemainingText;
  int64_t FRemainingMs = -1;  // the time left when the remaining text was last written; none: -1
  TCueRules FCueRules;
  bool FOvertime = false;
  TCue FTimerCue = TCue::None;
  TCue FRemainingCue = TCue::None;
  TTimeSyncState FTimeSync;
};
