#include "timer/SVATimer.h"
#include "timer/SVATimerFd.h"
#include "timer/SVATimerThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

// These tests assert order and counts, never durations: where they wait, they wait for something to
// happen (with a generous limit) or for long enough that a wrong tick would surely have come.

void BlockMainThread(int Ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

// Runs the event loop for about Ms milliseconds (QTest::qWait would sleep between its rounds).
void ServeEvents(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Every test runs against both workers: the timerfd one that Linux uses and the portable thread.
struct TWorkerCase {
  const char* Name;
  TSVATimerWorkerFactory Factory;
};

class SVATimerTest : public ::testing::TestWithParam<TWorkerCase> {
 protected:
  static const TSVATimerWorkerFactory& Factory() { return GetParam().Factory; }
};

struct TTickCounter {
  int Count = 0;
  TSVATimer::TNotifyEvent Handler() {
    return [this](QObject*) { ++Count; };
  }
};

TEST_P(SVATimerTest, StartsDisabledWithItsDefaults) {
  TSVATimer timer(nullptr, Factory());
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_EQ(timer.ThreadPriority(), TThreadPriority::tpNormal);
  timer.SetThreadPriority(TThreadPriority::tpHigher);
  EXPECT_EQ(timer.ThreadPriority(), TThreadPriority::tpHigher);
}

TEST_P(SVATimerTest, TicksArriveOnTheMainThreadWithTheTimerAsSender) {
  TSVATimer timer(nullptr, Factory());
  int count = 0;
  timer.SetOnTimer([&](QObject* sender) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(sender, &timer);
    ++count;
  });
  timer.SetInterval(5);
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return count >= 3; }, 10000));
}

TEST_P(SVATimerTest, FirstTickComesAFullIntervalAfterEnabling) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(60000);
  timer.SetEnabled(true);
  ServeEvents(100);
  EXPECT_EQ(ticks.Count, 0);
}

TEST_P(SVATimerTest, ZeroIntervalNeverTicks) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(0);
  timer.SetEnabled(true);
  ServeEvents(100);
  EXPECT_EQ(ticks.Count, 0);
  timer.SetInterval(5);  // a period above 0 starts the enabled timer
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.Count >= 1; }, 10000));
}

// Setting a property to the value it has must not restart the period: a timer of 100 ms poked every
// 20 ms still ticks, where one restarted by each poke would never reach its deadline.
TEST_P(SVATimerTest, SettingTheSameValueDoesNotRestartThePeriod) {
  for (const bool pokeInterval : {false, true}) {
    SCOPED_TRACE(pokeInterval ? "Interval" : "Enabled");
    TSVATimer timer(nullptr, Factory());
    TTickCounter ticks;
    timer.SetOnTimer(ticks.Handler());
    timer.SetInterval(100);
    timer.SetEnabled(true);
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
      if (pokeInterval) {
        timer.SetInterval(100);
      } else {
        timer.SetEnabled(true);
      }
    });
    poke.start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.Count >= 3; }, 10000));
  }
}

TEST_P(SVATimerTest, ChangingTheIntervalRestartsWithTheNewPeriod) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(5);
  timer.SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.Count >= 2; }, 10000));
  timer.SetInterval(60000);
  EXPECT_TRUE(timer.Enabled());
  const int before = ticks.Count;
  ServeEvents(150);
  EXPECT_EQ(ticks.Count, before);
  timer.SetInterval(5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.Count >= before + 2; }, 10000));
}

TEST_P(SVATimerTest, DisablingInsideTheTickEndsTheTicks) {
  TSVATimer timer(nullptr, Factory());
  int count = 0;
  timer.SetOnTimer([&](QObject*) {
    ++count;
    timer.SetEnabled(false);
  });
  timer.SetInterval(2);
  timer.SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count >= 1; }, 10000));
  ServeEvents(100);
  EXPECT_EQ(count, 1);
}

// A tick that disables its timer and then serves events (a modal window, say) gets no tick inside it,
// and none after; enabled again later, the timer ticks as before.
TEST_P(SVATimerTest, DisabledInsideTheTickStaysQuietThroughANestedEventLoop) {
  TSVATimer timer(nullptr, Factory());
  int count = 0;
  timer.SetOnTimer([&](QObject*) {
    ++count;
    if (count == 1) {
      timer.SetEnabled(false);
      ServeEvents(60);
    }
  });
  timer.SetInterval(2);
  timer.SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count >= 1; }, 10000));
  ServeEvents(60);
  EXPECT_EQ(count, 1);
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return count >= 3; }, 10000));
}

TEST_P(SVATimerTest, DisablingAndEnablingInsideTheTickKeepsItTicking) {
  TSVATimer timer(nullptr, Factory());
  int count = 0;
  timer.SetOnTimer([&](QObject*) {
    timer.SetEnabled(false);
    ++count;
    timer.SetEnabled(true);
  });
  timer.SetInterval(2);
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return count >= 5; }, 10000));
}

// While the main thread is blocked, ticks fall due and one is handed over; none of them may run once
// the timer has been disabled.
TEST_P(SVATimerTest, NoTickAfterDisablingEvenOneOnItsWay) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(2);
  timer.SetEnabled(true);
  BlockMainThread(50);
  timer.SetEnabled(false);
  ServeEvents(50);
  EXPECT_EQ(ticks.Count, 0);
}

TEST_P(SVATimerTest, ReenablingDropsATickOfThePreviousRun) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(20);
  timer.SetEnabled(true);
  BlockMainThread(100);  // a tick of this run is now waiting in the queue
  timer.SetEnabled(false);
  timer.SetInterval(60000);
  timer.SetEnabled(true);  // a fresh minute-long period: nothing may come now
  ServeEvents(100);
  EXPECT_EQ(ticks.Count, 0);
}

TEST_P(SVATimerTest, ExceptionsFromTheHandlerAreDropped) {
  TSVATimer timer(nullptr, Factory());
  int count = 0;
  timer.SetOnTimer([&](QObject*) {
    ++count;
    throw std::runtime_error("tick failed");
  });
  timer.SetInterval(2);
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return count >= 3; }, 10000));
}

TEST_P(SVATimerTest, DestructionWithATickInFlightNeitherTicksNorHangs) {
  for (int round = 0; round < 20; ++round) {
    int count = 0;
    {
      TSVATimer timer(nullptr, Factory());
      timer.SetOnTimer([&](QObject*) { ++count; });
      timer.SetInterval(1);
      timer.SetEnabled(true);
      BlockMainThread(5);  // the worker is now waiting for its tick to be handled
    }
    ServeEvents(5);
    EXPECT_EQ(count, 0);
  }
}

TEST_P(SVATimerTest, HandlerMayDestroyItsOwnTimer) {
  auto* timer = new TSVATimer(nullptr, Factory());
  int count = 0;
  timer->SetOnTimer([&](QObject*) {
    ++count;
    delete timer;
  });
  timer->SetInterval(2);
  timer->SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count >= 1; }, 10000));
  ServeEvents(50);
  EXPECT_EQ(count, 1);
}

TEST_P(SVATimerTest, TwoTimersTickIndependentlyAndNeverOverlap) {
  TSVATimer fast(nullptr, Factory());
  TSVATimer slow(nullptr, Factory());
  bool inTick = false;
  bool overlapped = false;
  int fastCount = 0;
  int slowCount = 0;
  const auto tick = [&](int& count) {
    return [&](QObject*) {
      overlapped = overlapped || inTick;
      inTick = true;
      BlockMainThread(1);
      ++count;
      inTick = false;
    };
  };
  fast.SetOnTimer(tick(fastCount));
  slow.SetOnTimer(tick(slowCount));
  fast.SetInterval(3);
  slow.SetInterval(10);
  fast.SetEnabled(true);
  slow.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fastCount >= 10 && slowCount >= 3; }, 10000));
  EXPECT_FALSE(overlapped);
  slow.SetEnabled(false);
  const int slowBefore = slowCount;
  const int fastBefore = fastCount;
  EXPECT_TRUE(QTest::qWaitFor([&] { return fastCount >= fastBefore + 5; }, 10000));
  EXPECT_EQ(slowCount, slowBefore);
}

// Periods that fell due while the main thread was busy are delivered right after it, so counted ticks
// keep up with the time that passed: 1000 ms of blocking with a 10 ms period leaves about 100 ticks to
// deliver, where a timer that only waits for the next boundary would deliver about 10 in the 100 ms after.
TEST_P(SVATimerTest, PeriodsThatFellDueWhileBlockedAreDelivered) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(10);
  timer.SetEnabled(true);
  BlockMainThread(1000);
  ServeEvents(100);
  EXPECT_GE(ticks.Count, 50);
}

// A period almost run before a pause goes on from there: a minute's timer resumed with all but 100 ms of
// its period run ticks soon, and a plain start beside it does not.
TEST_P(SVATimerTest, AResumedTimerGoesOnWithThePeriodItHadRun) {
  TSVATimer resumed(nullptr, Factory());
  TSVATimer fresh(nullptr, Factory());
  TTickCounter resumedTicks;
  TTickCounter freshTicks;
  resumed.SetOnTimer(resumedTicks.Handler());
  fresh.SetOnTimer(freshTicks.Handler());
  for (TSVATimer* timer : {&resumed, &fresh}) {
    timer->SetInterval(60000);
  }
  EXPECT_EQ(resumed.SinceLastTickNs(), 0);  // disabled
  resumed.Resume(int64_t{59900} * 1000000);
  fresh.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return resumedTicks.Count >= 1; }, 10000));
  EXPECT_EQ(resumedTicks.Count, 1);
  EXPECT_EQ(freshTicks.Count, 0);
  // Since its tick, a new period has begun to run; the fresh timer has run longer, towards its first.
  EXPECT_GE(resumed.SinceLastTickNs(), 0);
  EXPECT_LT(resumed.SinceLastTickNs(), fresh.SinceLastTickNs());
  resumed.SetEnabled(false);
  EXPECT_EQ(resumed.SinceLastTickNs(), 0);
}

// Resume on a running timer changes nothing: the period it runs goes on.
TEST_P(SVATimerTest, ResumeLeavesARunningTimerAlone) {
  TSVATimer timer(nullptr, Factory());
  TTickCounter ticks;
  timer.SetOnTimer(ticks.Handler());
  timer.SetInterval(60000);
  timer.SetEnabled(true);
  timer.Resume(int64_t{59999} * 1000000);
  ServeEvents(100);
  EXPECT_EQ(ticks.Count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Workers, SVATimerTest,
    ::testing::Values(TWorkerCase{"TimerFd",
                                  [](TSVATimer& owner) -> std::unique_ptr<TSVATimerWorker> {
                                    return std::make_unique<TSVATimerFd>(owner, TSVATimerFd::CreateTimerFd());
                                  }},
                      TWorkerCase{"Thread",
                                  [](TSVATimer& owner) -> std::unique_ptr<TSVATimerWorker> {
                                    return std::make_unique<TSVATimerThread>(owner);
                                  }}),
    [](const ::testing::TestParamInfo<TWorkerCase>& worker) { return std::string(worker.param.Name); });

}  // namespace

namespace {

// Counts the passes of the event loop: ticks handled in the same pass shared one wake-up.
class TPassCounter {
 public:
  TPassCounter() {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &FContext,
                     [this] { ++Passes; });
  }
  int Passes = 0;

 private:
  QObject FContext;
};

TSVATimerWorkerFactory TimerFdFactory() {
  return [](TSVATimer& owner) -> std::unique_ptr<TSVATimerWorker> {
    return std::make_unique<TSVATimerFd>(owner, TSVATimerFd::CreateTimerFd());
  };
}

// A timer of 40 ms beside one of 5 ms that re-enables itself in every tick, as the clock's does: the
// slow timer's ticks come in the wake-ups of the fast one, and their number stays true to the time that
// passed. Once the fast timer stops, the slow one ticks on by itself.
TEST(SVATimerFdTest, ASlowTimerRidesOnTheWakeUpsOfAFastOne) {
  TPassCounter loop;
  TSVATimer fast(nullptr, TimerFdFactory());
  TSVATimer slow(nullptr, TimerFdFactory());
  int fastPass = -1;
  int shared = 0;
  int alone = 0;
  fast.SetInterval(5);
  fast.SetOnTimer([&](QObject*) {
    fast.SetEnabled(false);
    fastPass = loop.Passes;
    fast.SetEnabled(true);
  });
  fast.SetEnabled(true);
  slow.SetInterval(40);
  slow.SetOnTimer([&](QObject*) { ++(loop.Passes == fastPass ? shared : alone); });
  QElapsedTimer elapsed;
  slow.SetEnabled(true);
  elapsed.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shared + alone >= 25; }, 20000));
  const int64_t periods = elapsed.elapsed() / 40;
  EXPECT_GT(shared, alone);
  EXPECT_GE(shared + alone, periods - 1);  // a tick is at most one fast period late: no drift
  EXPECT_LE(shared + alone, periods + 1);  // and never early
  fast.SetEnabled(false);
  const int before = shared + alone;
  EXPECT_TRUE(QTest::qWaitFor([&] { return alone + shared >= before + 3; }, 20000));
}

// After a long stall of the main thread every period that fell due is delivered, one per pass of the
// event loop, so that other events (a key, a repaint) are served while the timer catches up.
TEST(SVATimerFdTest, AfterAStallTheMissedPeriodsComeWithoutStarvingOtherEvents) {
  TSVATimer timer(nullptr, TimerFdFactory());
  int ticks = 0;
  timer.SetInterval(4);
  timer.SetOnTimer([&](QObject*) { ++ticks; });
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  QSocketNotifier key(pipeFds[0], QSocketNotifier::Read);
  int ticksWhenKeyServed = -1;
  QObject::connect(&key, &QSocketNotifier::activated, [&] {
    char byte = 0;
    EXPECT_EQ(read(pipeFds[0], &byte, 1), 1);
    ticksWhenKeyServed = ticks;
  });
  QElapsedTimer elapsed;
  timer.SetEnabled(true);
  elapsed.start();
  BlockMainThread(2000);  // about 500 periods
  EXPECT_EQ(write(pipeFds[1], "k", 1), 1);
  const int64_t owed = elapsed.elapsed() / 4;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= owed; }, 20000));
  EXPECT_GE(ticksWhenKeyServed, 0);
  EXPECT_LT(ticksWhenKeyServed, owed / 2);  // served early in the catching up, not after it
  timer.SetEnabled(false);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

}  // namespace
