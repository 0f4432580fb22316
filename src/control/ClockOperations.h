#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class TCalculatorWindow;
class TClockModel;
enum class TOpenTool;
class TStandbyInput;
class TTimeEditor;

// What the operator can do to the clock, from the panel's buttons, the hot keys or a command from
// outside: all of them run the same operations.
enum class TOperation {
  ToClockMode,
  ToTimerMode,
  Start,
  Stop,
  Reset,
  CountUp,
  CountDown,
  Standby,
  RemainingOff,
  RemainingHms,
  RemainingSeconds,
  EditTimer,       // the time editor, preset from the timer; OK sets the timer
  EditTarget,      // the time editor, preset from the target time; OK sets the target
  OpenCalculator,  // its answer sets the timer in timer mode, the target time in clock mode
  SetTimer,        // to the value given
  SetTarget,       // to the value given
};

// The time an operation sets: its text as it is to show ("hh:mm:ss", more hour digits where needed) and
// its value.
struct TTimeValue {
  QString Text;
  int64_t Ms = 0;
};

// Runs the operations on the clock model and the tool windows.
class TClockOperations final : public QObject {
  Q_OBJECT

 public:
  TClockOperations(TClockModel& Model, TTimeEditor& Editor, TCalculatorWindow& Calculator,
                   TStandbyInput& StandbyInput);

  // Runs an operation inside the action guard, so that a failure ends it where it happened and is
  // shown. An operation that the present mode does not offer is not run: the reason is returned, and
  // nothing changes. The mode switches are offered in both modes and do nothing in their own.
  std::optional<QString> Run(TOperation Operation, const TTimeValue& Value = {});

  // The reason the present mode does not offer an operation, or nothing when it does.
  std::optional<QString> Refusal(TOperation Operation) const;

 signals:
  // An operation has run through; the panel latches the key that stands for it.
  void Ran(TOperation Operation);
  // The sound at the start level started the timer, SinceMs after the sound's first sample.
  void StartedFromSound(int64_t SinceMs);

 private:
  void Perform(TOperation Operation, const TTimeValue& Value);
  // A start or a stop ends the stand-by and its sound start.
  void LeaveStandby();
  void StandbyCaptureOpened();
  void StandbyCaptureFailed(const QString& Reason);
  void StartFromSound(int64_t FirstSampleNs);
  // Shows a tool modally; the hot keys press its keys meanwhile.
  template <class TShow>
  auto WhileOpen(TOpenTool Tool, TShow Show);
  // The time editor preset from Shown ("hh:mm:ss"); the time confirmed by OK. A time of three or more
  // hour digits fails with a plain message before the editor opens, as does a text that reads as no
  // time (EConvertError).
  std::optional<TTimeValue> EditTime(const QString& Shown);
  void Calculate();

  TClockModel& FModel;
  TTimeEditor& FEditor;
  TCalculatorWindow& FCalculator;
  TStandbyInput& FStandbyInput;
};

// The command word of an operation, as `--send` and the refusals name it ("remaining", "timer-set").
const char* OperationName(TOperation Operation);
