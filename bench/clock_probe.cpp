// In-process figures of the real clock window, with the real thread timer and the system clock.
//
//   clock_probe startup LAUNCH_NS   prints the ms from LAUNCH_NS (CLOCK_MONOTONIC, taken by the caller just
//                                   before starting this process) to the first painted face with the time of
//                                   day, and the processor time spent until then; then exits
//   clock_probe latency SECONDS     prints p50/p99 of how long after the real change of second the digits
//                                   are painted with the new second
#include <QApplication>
#include <QLabel>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Percentiles.h"
#include "app/Application.h"
#include "app/Fonts.h"
#include "clock/ClockWindow.h"
#include "clock/FaceView.h"
#include "platform/X11Transport.h"

namespace {

// Processor time of this process so far, all threads.
int64_t ProcessCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

int64_t NowNs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// The first frame with a face and the time of day: the digits are painted after the face beneath them,
// so the time is taken once the digits' paint has run.
class TFirstFacePaint final : public QObject {
 public:
  TFirstFacePaint(const TClockWindow& window, int64_t launchNs) : FWindow(window), FLaunchNs(launchNs) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || FWindow.FaceView()->ShownSecond() < 0 || FDone) {
      return false;
    }
    FDone = true;
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    std::printf("%.1f %.1f\n", static_cast<double>(NowNs(CLOCK_MONOTONIC) - FLaunchNs) / 1e6,
                static_cast<double>(ProcessCpuNs()) / 1e6);
    std::fflush(stdout);
    // exit() rather than quit(), which asks every window to close first and gives up when the panel declines.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return true;  // painted above
  }

 private:
  const TClockWindow& FWindow;
  int64_t FLaunchNs;
  bool FDone = false;
};

// Watches the digits' paint events: the first paint after the text changed is when a person sees it.
class TDigitLatency final : public QObject {
 public:
  explicit TDigitLatency(size_t samples) : FSamples(samples) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) {
      return false;
    }
    const QString text = static_cast<QLabel*>(watched)->text();
    if (text != FLastText) {
      const int64_t now = NowNs(CLOCK_REALTIME);
      // The first text is the one the window opens with.
      if (++FChanges > 1) {
        FLatenciesMs.push_back(static_cast<double>(now % 1000000000) / 1e6);
      }
      FLastText = text;
      if (FLatenciesMs.size() >= FSamples) {
        QCoreApplication::exit(0);
      }
    }
    return false;
  }
  std::vector<double> FLatenciesMs;

 private:
  size_t FSamples;
  int FChanges = 0;
  QString FLastText;
};

// The main window's time of day.
QLabel* TimeOfDay(TApplication& clock) {
  return clock.ClockWindow().findChild<QLabel*>(QStringLiteral("TimeOfDay"));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: clock_probe startup LAUNCH_NS | latency CHANGES\n");
    return 2;
  }
  const std::string mode = argv[1];
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  if (mode == "startup") {
    TApplication clock;
    TFirstFacePaint probe(clock.ClockWindow(), std::atoll(argv[2]));
    TimeOfDay(clock)->installEventFilter(&probe);
    clock.Show();
    QApplication::exec();
    return 0;
  }
  TDigitLatency probe(static_cast<size_t>(std::atoi(argv[2])));
  TApplication clock;
  TimeOfDay(clock)->installEventFilter(&probe);
  clock.Show();
  QApplication::exec();
  std::printf(
      "digits painted after the change of second, %zu changes: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
      probe.FLatenciesMs.size(), Percentile(probe.FLatenciesMs, 0.5), Percentile(probe.FLatenciesMs, 0.99),
      Percentile(probe.FLatenciesMs, 1.0));
  return 0;
}
