#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

#include <cstdint>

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
  Trigger = 1u << 10,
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

  // The timer's value and what its display shows: the h:m:s text (as the tick writes it, "00:01:02.",
  // or as a time set wrote it, "00:05:00") and the tenths digit.
  int64_t TimerMs() const { return FTimerMs; }
  const QString& TimerText() const { return FTimerText; }
  int32_t TimerTenth() const { return FTimerTenth; }
  // A new value with its text as set ("hh:mm:ss", more hour digits where needed), tenths 0; a running
  // timer goes on from it. Its text stays until the seconds change.
  void SetTimer(const QString& Text, int64_t Ms);
  // Zero, "00:00:00." and tenths 0.
  void ResetTimer();
  // One period of the running timer, by the direction. Counting up wraps to zero at exactly a day (a
  // value set above a day counts on); counting down, a value below zero emits CountdownEnded, whose
  // handler stops, turns and resets the timer. Each text changes only when the field it shows changes.
  void StepTimer(int64_t PeriodMs);

  // The target time of day and its text as set.
  int64_t TargetMs() const { return FTargetMs; }
  const QString& TargetText() const { return FTargetText; }
  void SetTarget(const QString& Text, int64_t Ms);

  TRemainingMode RemainingMode() const { return FRemainingMode; }
  void SetRemainingMode(TRemainingMode Mode);
  // The remaining text as last worked out; empty while the remaining display is off.
  const QString& RemainingText() const { return FRemainingText; }
  // The first tick of a new second: the time left to the target, in the remaining mode. Once the
  // target has passed, the text written last stays.
  void ShowSecond(int Hour, int Minute, int Second);

 signals:
  void Changed(TClockFields Fields);
  // The countdown went below zero.
  void CountdownEnded();

 private:
  template <class T>
  void Set(T& Field, T Value, TClockField Which);
  void SetTimerDisplay(const QString& Text, int32_t Tenth, TClockFields Also);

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
  int64_t FTargetMs = 0;
  QString FTargetText = QStringLiteral("00:00:00");
  TRemainingMode FRemainingMode = TRemainingMode::Off;
  QString FRemainingText;
};
