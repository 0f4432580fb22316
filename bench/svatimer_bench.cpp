// Thread timer figures, measured with the real TSVATimer on a real event loop.
//
// 1. Drift: a 100 ms timer counts its ticks for DURATION seconds while the main thread is blocked for
//    300 ms every 2 s. Drift = ticks × 100 ms − the monotonic time from enabling to the last tick. Once
//    alone, once beside a 15 ms timer re-enabled in each tick (the clock's), on whose wake-ups it rides.
// 2. Spacing: a 15 ms timer on an idle main thread, plain and re-enabled inside each tick (as the clock
//    tick does); p50 and p99 of the time between ticks.
//
// usage: svatimer_bench [DURATION_S=60] [SPACING_S=20]
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Percentiles.h"
#include "timer/SVATimer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void RunFor(int seconds) {
  QTimer::singleShot(seconds * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
  QCoreApplication::exec();
}

// With Carrier, a 15 ms timer re-enabled in each tick runs beside it, as the clock's tick runs beside the
// stopwatch: the 100 ms timer then rides on its wake-ups.
void Drift(int seconds, bool carrier) {
  TSVATimer clock(nullptr);
  clock.SetInterval(15);
  clock.SetOnTimer([&](QObject*) {
    clock.SetEnabled(false);
    clock.SetEnabled(true);
  });
  clock.SetEnabled(carrier);
  TSVATimer timer(nullptr);
  int64_t ticks = 0;
  double worst = 0;
  Clock::time_point start;
  Clock::time_point last;
  timer.SetInterval(100);
  timer.SetOnTimer([&](QObject*) {
    ++ticks;
    last = Clock::now();
    worst = std::max(worst, std::abs(static_cast<double>(ticks) * 100.0 - Ms(last - start)));
  });
  QTimer blocker;
  QObject::connect(&blocker, &QTimer::timeout,
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
  blocker.start(2000);
  start = Clock::now();
  timer.SetEnabled(true);
  RunFor(seconds);
  const double drift = static_cast<double>(ticks) * 100.0 - Ms(last - start);
  std::printf("drift: 100 ms timer%s, %d s, main thread blocked 300 ms every 2 s\n",
              carrier ? " beside a 15 ms clock tick" : "", seconds);
  std::printf(
      "  ticks %lld, ticks x 100 ms - elapsed at the last tick: %+.2f ms (worst at any tick %.2f ms)\n",
      static_cast<long long>(ticks), drift, worst);
  std::printf("  (worst at a tick counts the ticks still waiting behind a block, up to 300 ms)\n");
}

void Spacing(int seconds, bool reenable) {
  TSVATimer timer(nullptr);
  std::vector<double> gaps;
  Clock::time_point previous{};
  timer.SetInterval(15);
  timer.SetOnTimer([&](QObject*) {
    if (reenable) {
      timer.SetEnabled(false);
    }
    const Clock::time_point now = Clock::now();
    if (previous != Clock::time_point{}) {
      gaps.push_back(Ms(now - previous));
    }
    previous = now;
    if (reenable) {
      timer.SetEnabled(true);
    }
  });
  timer.SetEnabled(true);
  RunFor(seconds);
  std::printf(
      "spacing: 15 ms timer, idle main thread, %s, %zu ticks: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
      reenable ? "re-enabled in each tick" : "plain", gaps.size(), Percentile(gaps, 0.5),
      Percentile(gaps, 0.99), Percentile(gaps, 1.0));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const int driftSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int spacingSeconds = argc > 2 ? std::atoi(argv[2]) : 20;
  Drift(driftSeconds, false);
  Drift(driftSeconds, true);
  Spacing(spacingSeconds, false);
  Spacing(spacingSeconds, true);
  return 0;
}
