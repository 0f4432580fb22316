// A day of simulated time through the clock's seams: the clock tick reads a local clock that follows
// the real zone rules from an instant the test moves on, and the stopwatch tick is called ten times a
// simulated second, as its timer would call it. Days with a change of daylight saving time in two zones,
// and a day whose wall clock is stepped back and forward an hour, as time synchronisation does.
#include <QLabel>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FaceReading.h"
#include "TempDir.h"
#include "clock/ClockWindow.h"
#include "clock/FaceImage.h"
#include "core/ClockModel.h"
#include "core/TimeText.h"
#include "platform/LocalClock.h"
#include "timer/SVATimer.h"

namespace {

using TSysTime = std::chrono::system_clock::time_point;

// The local time at a wall-clock instant, by the system's zone rules.
class TWallClock final : public TLocalClock {
 public:
  TLocalTime Now() const override { return LocalTimeAt(FWall); }
  TSysTime FWall;
};

struct TOffsetChange {
  time_t AtUtc;
  int OffsetSeconds;  // in force from AtUtc on
};

struct TStep {
  int AtSecond;  // seconds after the start of the run
  int BySeconds;
};

struct TDay {
  const char* Name;
  const char* Zone;
  time_t StartUtc;  // half an hour before the local midnight that begins the day
  int OffsetBefore;
  TOffsetChange Change;  // the change of daylight saving time, if any (AtUtc 0: none)
  std::vector<TStep> Steps;
  bool Stopwatch;
};

void PrintTo(const TDay& Day, std::ostream* Out) {
  *Out << Day.Name;
}

time_t Utc(int Year, int Month, int Day, int Hour, int Minute) {
  std::tm utc{};
  utc.tm_year = Year - 1900;
  utc.tm_mon = Month - 1;
  utc.tm_mday = Day;
  utc.tm_hour = Hour;
  utc.tm_min = Minute;
  return timegm(&utc);
}

// The local time a person expects on the wall, worked out from the day's own table of offsets.
std::tm Expected(const TDay& Day, time_t Wall) {
  const int offset =
      Day.Change.AtUtc != 0 && Wall >= Day.Change.AtUtc ? Day.Change.OffsetSeconds : Day.OffsetBefore;
  const time_t local = Wall + offset;
  std::tm tm{};
  gmtime_r(&local, &tm);
  return tm;
}

class SimulatedDayTest : public ::testing::TestWithParam<TDay> {
 protected:
  SimulatedDayTest() {
    if (const char* tz = std::getenv("TZ")) {
      FOldTz = tz;
    }
    FWindow.SetLocalClock(FClock);
  }
  ~SimulatedDayTest() override {
    if (FOldTz.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", FOldTz.c_str(), 1);
    }
    tzset();
  }
  std::vector<int> VisibleFaces() const { return ::VisibleFaces(FWindow); }
  int LitLamps() const { return ::LitLamps(FWindow); }
  QString Text(const char* Label) const { return LabelText(FWindow, Label); }

  std::string FOldTz;
  TWorkingDir FDir;
  TWallClock FClock;
  TClockModel FModel;
  TClockWindow FWindow{FModel};
};

TEST_P(SimulatedDayTest, EverySecondShowsOnceAndTheRemainingTimeStaysInRange) {
  const TDay& day = GetParam();
  setenv("TZ", day.Zone, 1);
  tzset();
  constexpr TRemainingMode kModes[] = {TRemainingMode::Off, TRemainingMode::Hms, TRemainingMode::Seconds};
  // On the days of a change, in or next to the hour that changes.
  FModel.SetTarget(QStringLiteral("02:30:00"), HmsToMs(2, 30, 0));
  const int64_t targetMs = FModel.TargetMs();
  const QLabel* const timeOfDay = Control<QLabel>(FWindow, "TimeOfDay");
  const QLabel* const smallTimeOfDay = Control<QLabel>(FWindow, "SmallTimeOfDay");
  const QLabel* const dateLabel = Control<QLabel>(FWindow, "Date");
  const QLabel* const weekLabel = Control<QLabel>(FWindow, "Weekday");
  const QLabel* const remainingLabel = Control<QLabel>(FWindow, "Remaining");
  const QLabel* const timerHms = Control<QLabel>(FWindow, "TimerHms");
  const QLabel* const timerTenths = Control<QLabel>(FWindow, "TimerTenths");
  ASSERT_TRUE(timeOfDay && smallTimeOfDay && dateLabel && weekLabel && remainingLabel && timerHms &&
              timerTenths);
  constexpr int kDay = 86400;
  // From second 0 of the run on: the first tick acts in whichever second it comes.
  const TSysTime start = std::chrono::system_clock::from_time_t(day.StartUtc);
  std::chrono::seconds stepped{0};
  size_t nextStep = 0;
  QString previousText = timeOfDay->text();
  int textChanges = 0;
  int dateChanges = 0;
  int weekChanges = 0;
  QString date = dateLabel->text();
  QString week = weekLabel->text();
  bool lampsCounting = false;
  int64_t stopwatchTicks = 0;
  for (int second = 0; second < kDay; ++second) {
    if (nextStep < day.Steps.size() && day.Steps[nextStep].AtSecond == second) {
      stepped += std::chrono::seconds(day.Steps[nextStep++].BySeconds);
    }
    // The remaining display in each of its modes, an hour at a time; the first hour (over midnight)
    // shows the date.
    const TRemainingMode mode = kModes[second / 3600 % 3];
    FModel.SetRemainingMode(mode);
    const TSysTime wall = start + std::chrono::seconds(second) + stepped;
    const std::tm expected = Expected(day, std::chrono::system_clock::to_time_t(wall));
    // Two ticks in this second: the first acts, the second finds the same second and does nothing.
    for (const int ms : {7, 520}) {
      FClock.FWall = wall + std::chrono::milliseconds(ms);
      FWindow.ClockTick();
    }
    if (day.Stopwatch) {
      for (int tick = 0; tick < 10; ++tick, ++stopwatchTicks) {
        FWindow.StopwatchTick();
      }
    }

    const QString text = FormatHms(expected.tm_hour, expected.tm_min, expected.tm_sec);
    const std::string at = text.toStdString();
    ASSERT_EQ(timeOfDay->text(), text) << day.Name << ", second " << second;
    ASSERT_EQ(smallTimeOfDay->text(), text);
    textChanges += timeOfDay->text() != previousText ? 1 : 0;
    previousText = timeOfDay->text();
    ASSERT_EQ(VisibleFaces(), std::vector<int>{expected.tm_sec}) << at;
    lampsCounting = lampsCounting || expected.tm_sec % 5 == 1;
    if (lampsCounting) {
      ASSERT_EQ(LitLamps(), expected.tm_sec % 5 == 0 ? 5 : expected.tm_sec % 5) << at;
    }
    if (mode == TRemainingMode::Off) {
      ASSERT_EQ(dateLabel->text(), QString::asprintf("%d/%d", expected.tm_mon + 1, expected.tm_mday));
    }
    dateChanges += dateLabel->text() != date ? 1 : 0;
    weekChanges += weekLabel->text() != week ? 1 : 0;
    date = dateLabel->text();
    week = weekLabel->text();

    // The remaining time: what is left to the target by the time of day, never below zero or above
    // the target; once the target has passed the label keeps its text.
    const QString rem = remainingLabel->text();
    const int64_t left = targetMs - HmsToMs(expected.tm_hour, expected.tm_min, expected.tm_sec);
    if (mode == TRemainingMode::Off) {
      ASSERT_FALSE(Shown(remainingLabel));
      ASSERT_TRUE(FModel.RemainingText().isEmpty());
    } else if (left >= 0) {
      const TSplitTime split = SplitMs(left);
      ASSERT_EQ(rem, mode == TRemainingMode::Hms ? FormatHms(split.Hours, split.Minutes, split.Seconds)
                                                 : QString::number(left / 1000))
          << at;
    } else if (!rem.isEmpty()) {
      // The text of either form: the modes changed since it was written.
      const int64_t shown = rem.contains(u':')
                                ? HmsToMs(rem.left(2).toInt(), rem.mid(3, 2).toInt(), rem.right(2).toInt())
                                : rem.toLongLong() * 1000;
      ASSERT_GE(shown, 0) << at;
      ASSERT_LE(shown, targetMs) << at;
    }

    // The stopwatch counts its ticks, whatever the wall clock does.
    if (day.Stopwatch) {
      const int64_t value = stopwatchTicks * 100 % (int64_t{kDay} * 1000);
      ASSERT_EQ(FModel.TimerMs(), value) << at;
      const TSplitTime split = SplitMs(value);
      ASSERT_EQ(timerHms->text(), FormatHms(split.Hours, split.Minutes, split.Seconds) + u'.');
      ASSERT_EQ(timerTenths->text(), QStringLiteral("0"));
    }
  }
  // Each second of the run showed once: seconds the wall clock skipped never showed, and seconds it
  // repeated (back an hour) showed again, each once more.
  EXPECT_EQ(textChanges, kDay);
  // The first acting tick writes the date over the design text; midnight changes it once more.
  EXPECT_EQ(dateChanges, 2);
  EXPECT_EQ(weekChanges, 2);
  if (day.Stopwatch) {
    EXPECT_EQ(FModel.TimerMs(), 0);  // counting up wraps at exactly a day
  }
}

INSTANTIATE_TEST_SUITE_P(
    Days, SimulatedDayTest,
    ::testing::Values(
        // Europe/Berlin: 02:00 CET becomes 03:00 CEST on 29 March, 03:00 CEST becomes 02:00 CET on 25
        // October.
        TDay{"BerlinSpring",
             "Europe/Berlin",
             Utc(2026, 3, 28, 22, 30),
             3600,
             {Utc(2026, 3, 29, 1, 0), 7200},
             {},
             false},
        TDay{"BerlinAutumn",
             "Europe/Berlin",
             Utc(2026, 10, 24, 21, 30),
             7200,
             {Utc(2026, 10, 25, 1, 0), 3600},
             {},
             false},
        // America/New_York: 02:00 EST becomes 03:00 EDT on 8 March, 02:00 EDT becomes 01:00 EST on 1
        // November.
        TDay{"NewYorkSpring",
             "America/New_York",
             Utc(2026, 3, 8, 4, 30),
             -18000,
             {Utc(2026, 3, 8, 7, 0), -14400},
             {},
             false},
        TDay{"NewYorkAutumn",
             "America/New_York",
             Utc(2026, 11, 1, 3, 30),
             -14400,
             {Utc(2026, 11, 1, 6, 0), -18000},
             {},
             false},
        // A summer day in Berlin whose wall clock is set back an hour at 02:15 and forward again at 13:40
        // (the wall clock's time), with the stopwatch counting up all day.
        TDay{"SteppedWallClock",
             "Europe/Berlin",
             Utc(2026, 6, 14, 21, 30),
             7200,
             {0, 0},
             {{2 * 3600 + 45 * 60, -3600}, {15 * 3600 + 10 * 60, 3600}},
             true}),
    [](const ::testing::TestParamInfo<TDay>& day) { return std::string(day.param.Name); });

}  // namespace
