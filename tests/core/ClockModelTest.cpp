#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "QtPrinters.h"
#include "core/ClockModel.h"
#include "core/TimeText.h"

namespace {

using F = TClockField;

struct TChangeCase {
  const char* Name;
  std::function<void(TClockModel&)> Before;  // not recorded
  std::function<void(TClockModel&)> Change;
  std::vector<TClockFields> Signals;  // what Change emits, in order
};

void Nothing(TClockModel& /*Model*/) {
}

void TargetAtNoon(TClockModel& Model) {
  Model.SetTarget(QStringLiteral("12:00:00"), HmsToMs(12, 0, 0));
}

// One signal for each real change, naming what changed; nothing for a value that is already held, for a
// time set that writes the value and text already shown, nor for a second that changes no text.
TEST(ClockModelTest, ChangedComesOncePerRealChangeWithItsFields) {
  const TChangeCase cases[] = {
      {"mode", Nothing, [](TClockModel& m) { m.SetMode(TClockMode::Timer); }, {F::Mode}},
      {"same mode", Nothing, [](TClockModel& m) { m.SetMode(TClockMode::Clock); }, {}},
      {"tool", Nothing, [](TClockModel& m) { m.SetOpenTool(TOpenTool::Calculator); }, {F::OpenTool}},
      {"same tool",
       [](TClockModel& m) { m.SetOpenTool(TOpenTool::TimeEditor); },
       [](TClockModel& m) { m.SetOpenTool(TOpenTool::TimeEditor); },
       {}},
      {"running", Nothing, [](TClockModel& m) { m.SetRunning(true); }, {F::Running}},
      {"stopped while stopped", Nothing, [](TClockModel& m) { m.SetRunning(false); }, {}},
      {"direction", Nothing, [](TClockModel& m) { m.SetDirection(TCountDirection::Down); }, {F::Direction}},
      {"same direction", Nothing, [](TClockModel& m) { m.SetDirection(TCountDirection::Up); }, {}},
      {"stand-by", Nothing, [](TClockModel& m) { m.SetStandby(true); }, {F::Standby}},
      {"stand-by again",
       [](TClockModel& m) { m.SetStandby(true); },
       [](TClockModel& m) { m.SetStandby(true); },
       {}},
      {"stand-by lowered",
       [](TClockModel& m) { m.SetStandby(true); },
       [](TClockModel& m) { m.SetStandby(false); },
       {F::Standby}},
      {"sound start armed",
       Nothing,
       [](TClockModel& m) { m.SetTrigger(TTriggerState::Armed); },
       {F::Trigger}},
      {"sound start off while off", Nothing, [](TClockModel& m) { m.SetTrigger(TTriggerState::Off); }, {}},
      {"time set",
       Nothing,
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:00:05"), 5000); },
       {F::TimerValue | F::TimerText}},
      {"the same time set again",
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:05:00"), 300000); },
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:05:00"), 300000); },
       {}},
      {"zero set over the reset display: the same text, with its point",
       Nothing,
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:00:00"), 0); },
       {}},
      {"a time set over a step's text of the same value: its point stays",
       [](TClockModel& m) {
         for (int i = 0; i < 10; ++i) {
           m.StepTimer(100);
         }
       },
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:00:01"), 1000); },
       {}},
      {"the tenths cleared by a time set of the same value",
       [](TClockModel& m) { m.StepTimer(100); },
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:00:00"), 100); },
       {F::TimerText}},
      {"reset",
       [](TClockModel& m) { m.SetTimer(QStringLiteral("00:00:05"), 5000); },
       [](TClockModel& m) { m.ResetTimer(); },
       {F::TimerValue | F::TimerText}},
      {"reset at zero", Nothing, [](TClockModel& m) { m.ResetTimer(); }, {}},
      {"step: value and tenths",
       Nothing,
       [](TClockModel& m) { m.StepTimer(100); },
       {F::TimerValue | F::TimerText}},
      {"target", Nothing, TargetAtNoon, {F::Target}},
      {"same target", TargetAtNoon, TargetAtNoon, {}},
      {"remaining mode",
       Nothing,
       [](TClockModel& m) { m.SetRemainingMode(TRemainingMode::Hms); },
       {F::RemainingMode}},
      {"same remaining mode", Nothing, [](TClockModel& m) { m.SetRemainingMode(TRemainingMode::Off); }, {}},
      {"seconds with the remaining display off",
       Nothing,
       [](TClockModel& m) {
         for (int s = 0; s < 3; ++s) {
           m.ShowSecond(11, 59, s);
         }
       },
       {}},
      {"seconds counting down to the target",
       [](TClockModel& m) {
         TargetAtNoon(m);
         m.SetRemainingMode(TRemainingMode::Seconds);
       },
       [](TClockModel& m) {
         m.ShowSecond(11, 59, 58);
         m.ShowSecond(11, 59, 58);  // the same second again: the same text
         m.ShowSecond(11, 59, 59);
       },
       {F::RemainingText, F::RemainingText}},
      {"seconds after the target",
       [](TClockModel& m) {
         TargetAtNoon(m);
         m.SetRemainingMode(TRemainingMode::Hms);
         m.ShowSecond(12, 0, 0);
       },
       [](TClockModel& m) {
         m.ShowSecond(12, 0, 1);
         m.SetRemainingMode(TRemainingMode::Seconds);
         m.ShowSecond(12, 0, 2);
       },
       {F::RemainingMode}},
      {"remaining turned off clears its text",
       [](TClockModel& m) {
         TargetAtNoon(m);
         m.SetRemainingMode(TRemainingMode::Hms);
         m.ShowSecond(11, 0, 0);
       },
       [](TClockModel& m) {
         m.SetRemainingMode(TRemainingMode::Off);
         m.ShowSecond(11, 0, 1);
         m.ShowSecond(11, 0, 2);
       },
       {F::RemainingMode, F::RemainingText}},
      {"a new target clears the text worked out for the old one",
       [](TClockModel& m) {
         TargetAtNoon(m);
         m.SetRemainingMode(TRemainingMode::Hms);
         m.ShowSecond(11, 0, 0);
       },
       [](TClockModel& m) { m.SetTarget(QStringLiteral("09:00:00"), HmsToMs(9, 0, 0)); },
       {F::Target | F::RemainingText}},
  };
  for (const TChangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TClockModel model;
    std::vector<int> changes;
    c.Before(model);
    QObject::connect(&model, &TClockModel::Changed,
                     [&changes](TClockFields Fields) { changes.push_back(Fields.toInt()); });
    c.Change(model);
    std::vector<int> expected;
    for (const TClockFields fields : c.Signals) {
      expected.push_back(fields.toInt());
    }
    EXPECT_EQ(changes, expected);
  }
}

// The timer's step by its direction: counting up wraps to zero only at exactly a day; counting down below
// zero ends the countdown. Each text follows its own field: the h:m:s text is written anew only when the
// second changes, so a time set's own text stays until then.
TEST(ClockModelTest, StepTimerWrapsAtExactlyADayAndEndsTheCountdownBelowZero) {
  struct TCase {
    TCountDirection Direction;
    int64_t From;
    int64_t Period;
    int64_t After;  // when the countdown has not ended
    const char* Text;
    int32_t Tenth;
    bool Ended;
  };
  using D = TCountDirection;
  const TCase cases[] = {
      {D::Up, 86399900, 100, 0, "00:00:00.", 0, false},
      {D::Up, 86399000, 1000, 0, "00:00:00.", 0, false},
      {D::Up, 86399950, 100, 86400050, "24:00:00.", 0, false},  // past a day without meeting it: on
      {D::Up, 86400000, 100, 86400100, "24:00:00.", 1, false},  // set at a day: counts on, text as set
      {D::Up, 4100, 100, 4200, "00:00:04.", 2, false},
      {D::Down, 1000, 100, 900, "00:00:00.", 9, false},
      {D::Down, 100, 100, 0, "00:00:00.", 0, false},  // zero itself is shown
      {D::Down, 0, 100, 0, "00:00:00.", 0, true},     // one period after zero: the end
      {D::Down, 50, 100, 0, "00:00:00.", 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From);
    TClockModel model;
    int ended = 0;
    QObject::connect(&model, &TClockModel::CountdownEnded, [&ended] { ++ended; });
    model.SetDirection(c.Direction);
    const TSplitTime split = SplitMs(c.From);
    model.SetTimer(FormatHms(split.Hours, split.Minutes, split.Seconds), c.From);
    model.StepTimer(c.Period);
    EXPECT_EQ(ended, c.Ended ? 1 : 0);
    if (!c.Ended) {
      EXPECT_EQ(model.TimerMs(), c.After);
    }
    EXPECT_EQ(model.TimerText(), QString::fromLatin1(c.Text));
    EXPECT_EQ(model.TimerTenth(), c.Tenth);
  }
}

// Once the target has passed, the remaining text is the one written last, in whichever form it was written,
// until the display is turned off.
TEST(ClockModelTest, TheRemainingTextKeepsItsLastValueOnceTheTargetHasPassed) {
  TClockModel model;
  model.SetTarget(QStringLiteral("01:00:00"), HmsToMs(1, 0, 0));
  model.SetRemainingMode(TRemainingMode::Hms);
  model.ShowSecond(0, 59, 58);
  EXPECT_EQ(model.RemainingText(), QStringLiteral("00:00:02"));
  model.SetRemainingMode(TRemainingMode::Seconds);
  model.ShowSecond(0, 59, 59);
  EXPECT_EQ(model.RemainingText(), QStringLiteral("1"));
  model.SetRemainingMode(TRemainingMode::Hms);
  model.ShowSecond(1, 0, 1);
  model.ShowSecond(23, 59, 59);
  EXPECT_EQ(model.RemainingText(), QStringLiteral("1"));
  model.SetRemainingMode(TRemainingMode::Off);
  model.ShowSecond(0, 0, 0);
  EXPECT_EQ(model.RemainingText(), QString());
}

}  // namespace
