#include <QLabel>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <chrono>
#include <memory>

#include "AppFixture.h"
#include "FakeLocalClock.h"
#include "TempDir.h"
#include "clock/ClockWindow.h"
#include "core/ClockModel.h"
#include "core/TimeText.h"
#include "timer/SVATimer.h"

namespace {

using TTiming = TClockWindow::TTickTiming;

// Local time of day from milliseconds since midnight of a fixed day.
TLocalTime At(int64_t Ms) {
  TLocalTime t{2026, 12, 12, 6, 0, 0, 0, 0};
  t.Hour = static_cast<int>(Ms / 3'600'000 % 24);
  t.Minute = static_cast<int>(Ms / 60'000 % 60);
  t.Second = static_cast<int>(Ms / 1000 % 60);
  t.Millisecond = static_cast<int>(Ms % 1000);
  return t;
}

// A clock window whose tick runs on simulated time as its timer would run it: each tick's interval, as
// the tick leaves it, is the time to the next one.
class TSimulatedTick {
 public:
  explicit TSimulatedTick(TTiming Timing) {
    FWindow.SetLocalClock(FClock);
    FWindow.SetTickTiming(Timing);
  }
  // Moves the wall clock to Ms (monotonic time moves by Elapsed) and ticks if the timer is due.
  void Advance(int64_t WallMs, int64_t MonotonicMs) {
    FClock.Set(At(WallMs));
    if (MonotonicMs >= FNextTickAt) {
      FWindow.ClockTick();
      ++FTicks;
      FNextTickAt = MonotonicMs + FWindow.ClockTimer().Interval();
    }
  }
  QString Shown() const { return LabelText(FWindow, "TimeOfDay"); }
  int Ticks() const { return FTicks; }
  uint32_t Interval() const { return FWindow.ClockTimer().Interval(); }
  TClockWindow& Window() { return FWindow; }

 private:
  TFakeLocalClock FClock;
  TClockModel FModel;
  TClockWindow FWindow{FModel};
  int64_t FNextTickAt = 0;
  int FTicks = 0;
};

class TickTimingTest : public ::testing::Test {
 protected:
  TWorkingDir FDir;
};

TEST_F(TickTimingTest, TheSettingsFileChoosesTheTick) {
  struct TCase {
    const char* Settings;
    TTiming Timing;
  };
  for (const TCase c : {TCase{"", TTiming::Poll}, TCase{"[WATCH]\nTICK=15\n", TTiming::Poll},
                        TCase{"[WATCH]\nTICK=second\n", TTiming::SecondBoundary},
                        TCase{"[watch]\ntick = Second\n", TTiming::SecondBoundary},
                        TCase{"[WATCH]\nTICK=fast\n", TTiming::Poll}}) {
    SCOPED_TRACE(c.Settings);
    FDir.WriteSettings(c.Settings);
    TClockModel model;
    TClockWindow window(model);
    EXPECT_EQ(window.TickTiming(), c.Timing);
    EXPECT_EQ(window.ClockTimer().Interval(), 15u);  // the first tick finds the second's boundary
  }
}

// The designed tick polls every 15 ms whatever the time; the second-boundary tick is armed for just after
// the coming boundary, worked out from the wall clock at each tick.
TEST_F(TickTimingTest, EachTickArmsTheNextForItsTiming) {
  TSimulatedTick poll(TTiming::Poll);
  TSimulatedTick second(TTiming::SecondBoundary);
  struct TCase {
    int64_t WallMs;
    uint32_t SecondInterval;
  };
  int64_t monotonic = 0;
  for (const TCase c : {TCase{43'200'250, 751}, TCase{43'201'001, 1000}, TCase{43'201'999, 2},
                        TCase{43'202'000, 1001}, TCase{43'100'500, 501}}) {  // the last: the clock set back
    SCOPED_TRACE(c.WallMs);
    monotonic += 5000;
    poll.Advance(c.WallMs, monotonic);
    second.Advance(c.WallMs, monotonic);
    EXPECT_EQ(poll.Interval(), 15u);
    EXPECT_EQ(second.Interval(), c.SecondInterval);
  }
}

// Over a simulated stretch of wall time, with a clock step forward and one back on the way, the
// second-boundary tick shows every second within its first 1 ms and never later than the polling tick
// does, for about one wake-up a second.
TEST_F(TickTimingTest, TheSecondBoundaryTickShowsTheSameClockNoLater) {
  TSimulatedTick poll(TTiming::Poll);
  TSimulatedTick second(TTiming::SecondBoundary);
  int64_t wall = 43'200'437;  // 12:00:00.437
  int lateSecond = 0;
  for (int64_t monotonic = 0; monotonic < 70'000; ++monotonic, ++wall) {
    if (monotonic == 20'000) {
      wall += 7'250;  // the wall clock set forward
    }
    if (monotonic == 45'000) {
      wall -= 3'600'123;  // and an hour back
    }
    poll.Advance(wall, monotonic);
    second.Advance(wall, monotonic);
    const QString now = FormatHms(At(wall).Hour, At(wall).Minute, At(wall).Second);
    const bool settling =
        (monotonic >= 20'000 && monotonic < 21'001) || (monotonic >= 45'000 && monotonic < 46'001);
    if (!settling && At(wall).Millisecond >= 1 && second.Shown() != now) {
      ++lateSecond;
    }
  }
  // From 1 ms after each boundary on, the new second shows: the polling tick, up to 15 ms late, can be
  // ahead only in the boundary's first millisecond, and in the second after a step of the wall clock.
  EXPECT_EQ(lateSecond, 0);
  EXPECT_EQ(second.Shown(), poll.Shown());
  EXPECT_LE(second.Ticks(), 70 + 4);
  EXPECT_GE(poll.Ticks(), 70'000 / 15);
}

}  // namespace
