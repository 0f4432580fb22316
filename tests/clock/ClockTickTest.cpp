#include <QLabel>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cstdlib>
#include <ctime>

#include "FaceReading.h"
#include "FakeLocalClock.h"
#include "TempDir.h"
#include "assets/FacePictures.h"
#include "clock/FaceImage.h"
#include "clock/FaceView.h"
#include "clock/wMain.h"
#include "timer/SVATimer.h"

namespace {

// The main window on a clock the test sets; each Tick runs the clock tick once, as the timer would.
class ClockTickTest : public ::testing::Test {
 protected:
  ClockTickTest() {
    FrmMain = &FForm;
    FForm.SetLocalClock(FClock);
    FForm.FormCreate();
    FClock.Set({2026, 12, 12, 6, 0, 0, 0, 0});  // a Saturday
  }
  ~ClockTickTest() override { FrmMain = nullptr; }

  void Tick(int Hour, int Minute, int Second) {
    FClock.SetTime(Hour, Minute, Second);
    FForm.ClockTimerTimer(FForm.ClockTimer);
  }
  void TickAt(const TLocalTime& Now) {
    FClock.Set(Now);
    FForm.ClockTimerTimer(FForm.ClockTimer);
  }

  std::vector<int> VisibleFaces() const { return ::VisibleFaces(FForm); }
  int LitLamps() const { return ::LitLamps(FForm); }
  QString Rem() const { return FForm.RemLbl->text(); }
  TClockState& State() { return FForm.State(); }

  TWorkingDir FDir;
  TFakeLocalClock FClock;
  TFrmMain FForm;
};

TEST_F(ClockTickTest, SecondZeroShowsTheRedFaceAndHidesFiftyNine) {
  Tick(12, 0, 59);
  EXPECT_EQ(VisibleFaces(), std::vector<int>{59});
  Tick(12, 1, 0);
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("12:01:00"));
  EXPECT_EQ(FForm.ClockSubDspLbl->text(), QStringLiteral("12:01:00"));
}

TEST_F(ClockTickTest, StartedDuringSecondZeroNothingChangesUntilSecondOne) {
  Tick(9, 30, 0);
  Tick(9, 30, 0);
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("12/23"));
  EXPECT_TRUE(VisibleFaces().empty());
  EXPECT_EQ(LitLamps(), 5);
  Tick(9, 30, 1);
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("09:30:01"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{1});
  EXPECT_EQ(LitLamps(), 1);
}

TEST_F(ClockTickTest, ActsOnlyInTheFirstTickOfANewSecond) {
  Tick(8, 0, 5);
  FForm.TimeDspLbl->setText(QStringLiteral("marker"));
  Tick(8, 0, 5);
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("marker"));
  EXPECT_EQ(State().FLastSec, 5);
  EXPECT_TRUE(FForm.ClockTimer->Enabled());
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
    EXPECT_TRUE(FForm.SecLed1->isVisibleTo(&FForm));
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
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("1/23"));
  EXPECT_EQ(FForm.WeekLbl->text(), QStringLiteral("FRI"));
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("07:05:09"));
}

TEST_F(ClockTickTest, MidnightBringsTheNewDateAndWeekday) {
  TickAt({2026, 12, 12, 6, 23, 59, 59, 0});
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("12/12"));
  EXPECT_EQ(FForm.WeekLbl->text(), QStringLiteral("SAT"));
  TickAt({2026, 12, 13, 7, 0, 0, 0, 0});
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("12/13"));
  EXPECT_EQ(FForm.WeekLbl->text(), QStringLiteral("SUN"));
  TickAt({2027, 1, 1, 5, 0, 0, 1, 0});
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("1/1"));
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
    EXPECT_EQ(FForm.WeekLbl->text(), QString::fromLatin1(c.Text));
    EXPECT_EQ(FForm.WeekLbl->palette().color(QPalette::WindowText), c.Colour) << c.Text;
  }
}

TEST_F(ClockTickTest, RemainingModesDoNotRefreshTheDateUntilModeZero) {
  TickAt({2026, 12, 12, 6, 23, 59, 59, 0});
  State().FRemMode = 1;
  TickAt({2026, 12, 13, 7, 0, 0, 0, 0});
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("12/12"));
  EXPECT_EQ(FForm.WeekLbl->text(), QStringLiteral("SAT"));
  State().FRemMode = 0;
  TickAt({2026, 12, 13, 7, 0, 0, 1, 0});
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("12/13"));
  EXPECT_EQ(FForm.WeekLbl->text(), QStringLiteral("SUN"));
  EXPECT_EQ(Rem(), QString());
}

TEST_F(ClockTickTest, RemainingTimeCountsDownToTheTargetAndStandsStill) {
  struct TCase {
    int Mode;
    const char* At1159_30;
    const char* At1200_00;
    const char* At1200_01;
  };
  const TCase cases[] = {{1, "00:00:30", "00:00:00", "00:00:00"}, {2, "30", "0", "0"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    State().FTargetMs = 43200000;
    State().FRemMode = c.Mode;
    Tick(11, 59, 30);
    EXPECT_EQ(Rem(), QString::fromLatin1(c.At1159_30));
    EXPECT_EQ(State().FNowMs, 43170000);
    Tick(12, 0, 0);
    EXPECT_EQ(Rem(), QString::fromLatin1(c.At1200_00));
    Tick(12, 0, 1);
    EXPECT_EQ(Rem(), QString::fromLatin1(c.At1200_01));
    State().FRemMode = 0;
    Tick(12, 0, 2);
    EXPECT_EQ(Rem(), QString());
  }
}

TEST_F(ClockTickTest, PassedTargetLeavesTheLabelEmptyAfterModeZero) {
  Tick(8, 0, 1);         // mode 0 clears the label
  State().FRemMode = 1;  // the target is left at midnight, which has passed
  Tick(8, 0, 2);
  EXPECT_EQ(Rem(), QString());
}

TEST_F(ClockTickTest, SwitchingModesBeforeAndAfterTheTarget) {
  State().FTargetMs = 43200000;
  State().FRemMode = 1;
  Tick(11, 59, 30);
  EXPECT_EQ(Rem(), QStringLiteral("00:00:30"));
  State().FRemMode = 2;
  Tick(11, 59, 31);
  EXPECT_EQ(Rem(), QStringLiteral("29"));  // the next tick writes the new form
  Tick(12, 0, 0);
  State().FRemMode = 1;
  Tick(12, 0, 1);
  EXPECT_EQ(Rem(), QStringLiteral("0"));  // passed: the old form's text stays
}

TEST_F(ClockTickTest, TargetAboveTwentyFourHours) {
  State().FTargetMs = 108000000;  // 30:00:00
  State().FRemMode = 1;
  Tick(23, 0, 0);
  Tick(23, 0, 1);
  EXPECT_EQ(Rem(), QStringLiteral("06:59:59"));
  State().FRemMode = 2;
  Tick(23, 0, 2);
  EXPECT_EQ(Rem(), QStringLiteral("25198"));
}

TEST_F(ClockTickTest, ModeOutsideTheRangeSkipsTheStep) {
  Tick(8, 0, 1);
  FForm.RemLbl->setText(QStringLiteral("kept"));
  State().FRemMode = 3;
  TickAt({2026, 12, 13, 7, 8, 0, 2, 0});
  EXPECT_EQ(Rem(), QStringLiteral("kept"));
  EXPECT_EQ(FForm.DateLbl->text(), QStringLiteral("12/12"));
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("08:00:02"));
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
  State().FTargetMs = HmsToMs(3, 0, 5);
  State().FRemMode = 2;
  TickAtUtc(2026, 3, 29, 0, 59, 59);  // 01:59:59 CET
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("01:59:59"));
  EXPECT_EQ(Rem(), QStringLiteral("3606"));  // by the time of day, not by the 6 s that will pass
  TickAtUtc(2026, 3, 29, 1, 0, 0);           // 03:00:00 CEST
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("03:00:00"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(Rem(), QStringLiteral("5"));
}

TEST_F(DaylightSavingTest, FallBack) {
  State().FTargetMs = HmsToMs(2, 30, 0);
  State().FRemMode = 1;
  TickAtUtc(2026, 10, 25, 0, 29, 59);  // 02:29:59 CEST
  EXPECT_EQ(Rem(), QStringLiteral("00:00:01"));
  TickAtUtc(2026, 10, 25, 0, 59, 59);  // 02:59:59 CEST: passed, the label stands still
  EXPECT_EQ(Rem(), QStringLiteral("00:00:01"));
  TickAtUtc(2026, 10, 25, 1, 0, 0);  // 02:00:00 CET: the same half hour comes again
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("02:00:00"));
  EXPECT_EQ(VisibleFaces(), std::vector<int>{0});
  EXPECT_EQ(Rem(), QStringLiteral("00:30:00"));
}

TEST_F(ClockTickTest, CloseQueryStopsTheClockThenFreesThePictures) {
  Tick(8, 0, 1);
  bool canClose = false;
  FForm.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_FALSE(FForm.ClockTimer->Enabled());
  EXPECT_EQ(FForm.FaceImage(0), nullptr);
  EXPECT_EQ(FForm.FaceImage(59), nullptr);
  Tick(8, 0, 2);  // a late call changes nothing and does not restart the clock
  EXPECT_FALSE(FForm.ClockTimer->Enabled());
  EXPECT_EQ(FForm.TimeDspLbl->text(), QStringLiteral("08:00:01"));
}

}  // namespace
