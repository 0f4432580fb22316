#include <QLabel>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cstdlib>
#include <ctime>

#include "AppFixture.h"
#include "FaceReading.h"
#include "FakeLocalClock.h"
#include "TempDir.h"
#include "clock/ClockWindow.h"
#include "clock/FaceImage.h"
#include "core/ClockModel.h"
#include "core/TimeText.h"
#include "timer/SVATimer.h"

namespace {

// The main window and its model on a clock the test sets; each Tick runs the clock tick once, as the
// timer would.
class ClockTickTest : public ::testing::Test {
 protected:
  ClockTickTest() {
    FWindow.SetLocalClock(FClock);
    FClock.Set({2026, 12, 12, 6, 0, 0, 0, 0});  // a Saturday
  }

  void Tick(int Hour, int Minute, int Second) {
    FClock.SetTime(Hour, Minute, Second);
    FWindow.ClockTick();
  }
  void TickAt(const TLocalTime& Now) {
    FClock.Set(Now);
    FWindow.ClockTick();
  }
  void SetTarget(int Hours, int Minutes, int Seconds) {
    FModel.SetTarget(FormatHms(Hours, Minutes, Seconds), HmsToMs(Hours, Minutes, Seconds));
  }

  std::vector<int> VisibleFaces() const { return ::VisibleFaces(FWindow); }
  int LitLamps() const { return ::LitLamps(FWindow); }
  QString Text(const char* Label) const { return LabelText(FWindow, Label); }
  QString Remaining() const { return Text("Remaining"); }

  TWorkingDir FDir;
  TFakeLocalClock FClock;
  TClockModel FModel;
  TClockWindow FWindow{FModel};
};

TEST_F(ClockTickTest, SecondZeroShowsTheRedFaceAndHidesFiftyNine) {
  Tick(12, 0, 59);
  EXPECT_EQ(VisibleFaces(), std::vector<int>{59});
  Tick(12, 1, 0);
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("12:01:00"));
  EXPECT_EQ(Text("SmallTimeOfDay"), QStringLiteral("12:01:00"));
}

// The first tick acts whatever the second, second 0 included: a clock started in second 0 shows the time
// at once, not a second later.
TEST_F(ClockTickTest, StartedDuringSecondZeroTheFirstTickShowsTheTime) {
  Tick(9, 30, 0);
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("09:30:00"));
  EXPECT_EQ(Text("Date"), QStringLiteral("12/12"));
  EXPECT_EQ(Text("Weekday"), QStringLiteral("SAT"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(LitLamps(), 5);  // all lit until a second ending in 1 or 6
  Tick(9, 30, 1);
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("09:30:01"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{1});
  EXPECT_EQ(LitLamps(), 1);
}

TEST_F(ClockTickTest, ActsOnlyInTheFirstTickOfANewSecond) {
  Tick(8, 0, 5);
  Control<QLabel>(FWindow, "TimeOfDay")->setText(QStringLiteral("marker"));
  Tick(8, 0, 5);
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("marker"));
  EXPECT_TRUE(FWindow.ClockTimer().Enabled());
  Tick(8, 0, 6);
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("08:00:06"));
}

// All five lamps are lit from start-up until a second ending in 1 or 6; from then on the lit lamps count
// 1 to 5 through each group of five seconds, and exactly one face picture shows.
TEST_F(ClockTickTest, LampsAndFaceOverAWholeMinute) {
  for (int s = 3; s <= 5; ++s) {
    Tick(10, 0, s);
    EXPECT_EQ(LitLamps(), 5) << "second " << s;
  }
  for (int i = 6; i < 6 + 60; ++i) {
    const int s = i % 60;
    Tick(10, i / 60, s);
    const int phase = s % 5;
    EXPECT_EQ(LitLamps(), phase == 0 ? 5 : phase) << "second " << s;
    EXPECT_TRUE(Control<TPictureLamp>(FWindow, "SecondLamp1")->Lit());
    // A dark lamp is drawn as nothing rather than hidden: no widget shows or hides from second to second.
    for (const char* lamp : {"SecondLamp1", "SecondLamp2", "SecondLamp3", "SecondLamp4", "SecondLamp5"}) {
      EXPECT_TRUE(Shown(FWindow, lamp)) << lamp;
    }
    EXPECT_EQ(VisibleFaces(), std::vector<int>{s});
  }
}

// After seconds without a tick (a main thread stalled for a minute, the wall clock set back) the face
// and the lamps show the current second at once: no picture of a second before the stall stays on top,
// and the lamps show the count of the current second.
TEST_F(ClockTickTest, AfterSkippedSecondsTheFaceAndLampsShowTheCurrentSecond) {
  struct TCase {
    int FromMinute, FromSecond;
    int ToMinute, ToSecond;
    int Lamps;
  };
  const TCase cases[] = {
      {0, 3, 1, 7, 2},    // a stall of a minute and four seconds
      {0, 58, 2, 1, 1},   // over second 0
      {0, 9, 59, 4, 4},   // the wall clock set back
      {0, 12, 0, 20, 5},  // a stall of eight seconds
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ToSecond);
    Tick(10, 0, 1);  // from a second ending in 1 on, the lamps count
    for (int s = 2; s <= c.FromSecond; ++s) {
      Tick(10, c.FromMinute, s);
    }
    Tick(10, c.ToMinute, c.ToSecond);
    EXPECT_EQ(VisibleFaces(), std::vector<int>{c.ToSecond});
    EXPECT_EQ(LitLamps(), c.Lamps);
    Tick(10, c.ToMinute, c.ToSecond + 1);  // and steady running goes on from there
    EXPECT_EQ(VisibleFaces(), std::vector<int>{c.ToSecond + 1});
    EXPECT_EQ(LitLamps(), c.Lamps % 5 + 1);
  }
}

TEST_F(ClockTickTest, FirstActingTickWritesTheDateWhateverTheLabelShows) {
  // The design text "12/23" names the 23rd; on the 23rd of January it must still become "1/23".
  TickAt({2026, 1, 23, 5, 7, 5, 9, 0});
  EXPECT_EQ(Text("Date"), QStringLiteral("1/23"));
  EXPECT_EQ(Text("Weekday"), QStringLiteral("FRI"));
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("07:05:09"));
}

TEST_F(ClockTickTest, MidnightBringsTheNewDateAndWeekday) {
  TickAt({2026, 12, 12, 6, 23, 59, 59, 0});
  EXPECT_EQ(Text("Date"), QStringLiteral("12/12"));
  EXPECT_EQ(Text("Weekday"), QStringLiteral("SAT"));
  TickAt({2026, 12, 13, 7, 0, 0, 0, 0});
  EXPECT_EQ(Text("Date"), QStringLiteral("12/13"));
  EXPECT_EQ(Text("Weekday"), QStringLiteral("SUN"));
  TickAt({2027, 1, 1, 5, 0, 0, 1, 0});
  EXPECT_EQ(Text("Date"), QStringLiteral("1/1"));
}

TEST_F(ClockTickTest, WeekdaysHaveTheirTextAndColour) {
  struct TCase {
    int DayOfWeek;
    const char* Text;
    QColor Colour;
  };
  const TCase cases[] = {{1, "MON", Qt::white},        {2, "TUE", Qt::white}, {3, "WED", Qt::white},
                         {4, "THU", Qt::white},        {5, "FRI", Qt::white}, {6, "SAT", QColor(0, 0, 255)},
                         {7, "SUN", QColor(255, 0, 0)}};
  int second = 0;
  for (const TCase& c : cases) {
    TickAt({2026, 12, 6 + c.DayOfWeek, c.DayOfWeek, 12, 0, ++second, 0});
    EXPECT_EQ(Text("Weekday"), QString::fromLatin1(c.Text));
    EXPECT_EQ(Control<QLabel>(FWindow, "Weekday")->palette().color(QPalette::WindowText), c.Colour) << c.Text;
  }
}

// While the remaining time shows in the date window the date is left alone; once it is off, the next tick
// brings the date up to date and the date window shows it again.
TEST_F(ClockTickTest, RemainingModesDoNotRefreshTheDateUntilTheyAreOff) {
  TickAt({2026, 12, 12, 6, 23, 59, 59, 0});
  FModel.SetRemainingMode(TRemainingMode::Hms);
  EXPECT_FALSE(Shown(FWindow, "Date"));
  EXPECT_TRUE(Shown(FWindow, "Remaining"));
  TickAt({2026, 12, 13, 7, 0, 0, 0, 0});
  EXPECT_EQ(Text("Date"), QStringLiteral("12/12"));
  EXPECT_EQ(Text("Weekday"), QStringLiteral("SAT"));
  FModel.SetRemainingMode(TRemainingMode::Off);
  TickAt({2026, 12, 13, 7, 0, 0, 1, 0});
  EXPECT_EQ(Text("Date"), QStringLiteral("12/13"));
  EXPECT_EQ(Text("Weekday"), QStringLiteral("SUN"));
  EXPECT_TRUE(Shown(FWindow, "Date"));
  EXPECT_FALSE(Shown(FWindow, "Remaining"));
  EXPECT_EQ(FModel.RemainingText(), QString());
}

TEST_F(ClockTickTest, RemainingTimeCountsDownToTheTargetAndStandsStill) {
  struct TCase {
    TRemainingMode Mode;
    const char* At1159_30;
    const char* At1200_00;
    const char* At1200_01;
  };
  const TCase cases[] = {{TRemainingMode::Hms, "00:00:30", "00:00:00", "00:00:00"},
                         {TRemainingMode::Seconds, "30", "0", "0"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    SetTarget(12, 0, 0);
    FModel.SetRemainingMode(c.Mode);
    Tick(11, 59, 30);
    EXPECT_EQ(Remaining(), QString::fromLatin1(c.At1159_30));
    Tick(12, 0, 0);
    EXPECT_EQ(Remaining(), QString::fromLatin1(c.At1200_00));
    Tick(12, 0, 1);
    EXPECT_EQ(Remaining(), QString::fromLatin1(c.At1200_01));
    FModel.SetRemainingMode(TRemainingMode::Off);
    Tick(12, 0, 2);
    EXPECT_EQ(Remaining(), QString());
  }
}

// The remaining display turned on while the target (midnight here) has passed shows nothing rather than a
// time: there is none left to show.
TEST_F(ClockTickTest, PassedTargetLeavesTheRemainingTimeEmpty) {
  Tick(8, 0, 1);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  Tick(8, 0, 2);
  EXPECT_TRUE(Shown(FWindow, "Remaining"));
  EXPECT_EQ(Remaining(), QString());
}

// A new target that has already passed shows nothing, at once and from then on, in either form: the time
// left to the old target is no answer for it. A target still ahead is counted down to from the next second.
TEST_F(ClockTickTest, ANewTargetClearsTheRemainingTimeOfTheOldOne) {
  for (const TRemainingMode mode : {TRemainingMode::Hms, TRemainingMode::Seconds}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetTarget(10, 0, 0);
    FModel.SetRemainingMode(mode);
    Tick(9, 28, 40);
    EXPECT_EQ(Remaining(), mode == TRemainingMode::Hms ? QStringLiteral("00:31:20") : QStringLiteral("1880"));
    SetTarget(9, 0, 0);
    EXPECT_EQ(Remaining(), QString());
    EXPECT_EQ(FModel.RemainingText(), QString());
    Tick(9, 28, 41);
    Tick(9, 28, 42);
    EXPECT_EQ(Remaining(), QString());
    SetTarget(9, 30, 0);
    Tick(9, 28, 43);
    EXPECT_EQ(Remaining(), mode == TRemainingMode::Hms ? QStringLiteral("00:01:17") : QStringLiteral("77"));
    FModel.SetRemainingMode(TRemainingMode::Off);
  }
}

TEST_F(ClockTickTest, SwitchingModesBeforeAndAfterTheTarget) {
  SetTarget(12, 0, 0);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  Tick(11, 59, 30);
  EXPECT_EQ(Remaining(), QStringLiteral("00:00:30"));
  FModel.SetRemainingMode(TRemainingMode::Seconds);
  Tick(11, 59, 31);
  EXPECT_EQ(Remaining(), QStringLiteral("29"));  // the next tick writes the new form
  Tick(12, 0, 0);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  Tick(12, 0, 1);
  EXPECT_EQ(Remaining(), QStringLiteral("0"));  // passed: the old form's text stays
}

TEST_F(ClockTickTest, TargetAboveTwentyFourHours) {
  SetTarget(30, 0, 0);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  Tick(23, 0, 0);
  Tick(23, 0, 1);
  EXPECT_EQ(Remaining(), QStringLiteral("06:59:59"));
  FModel.SetRemainingMode(TRemainingMode::Seconds);
  Tick(23, 0, 2);
  EXPECT_EQ(Remaining(), QStringLiteral("25198"));
}

// A target four hour digits away (as the calculator hands it over) counts down in both forms and shows
// whole in the date window; the usual texts keep their size.
TEST_F(ClockTickTest, ATargetOfFourHourDigitsCountsDownAndFitsTheDateWindow) {
  FModel.SetTarget(QStringLiteral("3020:19:30"), 10873170000);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  Tick(8, 58, 8);
  EXPECT_EQ(Remaining(), QStringLiteral("3011:21:22"));
  EXPECT_TRUE(TextFits(FWindow, "Remaining"));
  FModel.SetRemainingMode(TRemainingMode::Seconds);
  Tick(8, 58, 9);
  EXPECT_EQ(Remaining(), QStringLiteral("10840881"));
  EXPECT_TRUE(TextFits(FWindow, "Remaining"));
  SetTarget(9, 0, 0);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  Tick(8, 58, 10);
  EXPECT_EQ(Remaining(), QStringLiteral("00:01:50"));
  EXPECT_EQ(TextPixels(FWindow, "Remaining"), 24);
}

// The real zone rules through the clock seam: local time jumps an hour at the change, and the display,
// the face and the remaining time follow the time of day shown.
class DaylightSavingTest : public ClockTickTest {
 protected:
  DaylightSavingTest() {
    if (const char* tz = std::getenv("TZ")) {
      FOldTz = tz;
    }
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  ~DaylightSavingTest() override {
    if (FOldTz.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", FOldTz.c_str(), 1);
    }
    tzset();
  }
  void TickAtUtc(int Year, int Month, int Day, int Hour, int Minute, int Second) {
    std::tm utc{};
    utc.tm_year = Year - 1900;
    utc.tm_mon = Month - 1;
    utc.tm_mday = Day;
    utc.tm_hour = Hour;
    utc.tm_min = Minute;
    utc.tm_sec = Second;
    TickAt(LocalTimeAt(std::chrono::system_clock::from_time_t(timegm(&utc))));
  }
  std::string FOldTz;
};

TEST_F(DaylightSavingTest, SpringForward) {
  SetTarget(3, 0, 5);
  FModel.SetRemainingMode(TRemainingMode::Seconds);
  TickAtUtc(2026, 3, 29, 0, 59, 59);  // 01:59:59 CET
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("01:59:59"));
  EXPECT_EQ(Remaining(), QStringLiteral("3606"));  // by the time of day, not by the 6 s that will pass
  TickAtUtc(2026, 3, 29, 1, 0, 0);                 // 03:00:00 CEST
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("03:00:00"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(Remaining(), QStringLiteral("5"));
}

TEST_F(DaylightSavingTest, FallBack) {
  SetTarget(2, 30, 0);
  FModel.SetRemainingMode(TRemainingMode::Hms);
  TickAtUtc(2026, 10, 25, 0, 29, 59);  // 02:29:59 CEST
  EXPECT_EQ(Remaining(), QStringLiteral("00:00:01"));
  TickAtUtc(2026, 10, 25, 0, 59, 59);  // 02:59:59 CEST: passed, the label stands still
  EXPECT_EQ(Remaining(), QStringLiteral("00:00:01"));
  TickAtUtc(2026, 10, 25, 1, 0, 0);  // 02:00:00 CET: the same half hour comes again
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("02:00:00"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(Remaining(), QStringLiteral("00:30:00"));
}

// Closing the main window stops the clock, then frees the pictures; a tick that comes late changes nothing
// and does not restart the clock.
TEST_F(ClockTickTest, ClosingStopsTheClockThenFreesThePictures) {
  Tick(8, 0, 1);
  EXPECT_TRUE(FWindow.close());
  EXPECT_FALSE(FWindow.ClockTimer().Enabled());
  EXPECT_EQ(FWindow.FaceImage(0), nullptr);
  EXPECT_EQ(FWindow.FaceImage(59), nullptr);
  Tick(8, 0, 2);
  EXPECT_FALSE(FWindow.ClockTimer().Enabled());
  EXPECT_EQ(Text("TimeOfDay"), QStringLiteral("08:00:01"));
}

}  // namespace
