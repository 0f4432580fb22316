// How long a command from outside takes inside the clock, with the real windows, socket and dispatch:
// "key F2" and "key F1" in turn through a local socket of this process, each switching the clock's mode.
// Request to action runs from the flushed request line to the moment the mode switch shows the display of
// the new mode (a show event sent from inside the action); request to answer, to the answer line read
// back by the client.
//
//   remote_latency [REQUESTS]   (any Qt platform; QT_QPA_PLATFORM=offscreen needs no display)
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Percentiles.h"
#include "app/Application.h"
#include "app/Fonts.h"
#include "clock/ClockWindow.h"
#include "core/ClockModel.h"
#include "platform/X11Transport.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteServer.h"

namespace {

using TClock = std::chrono::steady_clock;

// Takes the time of the first show event of the watched displays after it is armed.
class TShowWatch final : public QObject {
 public:
  void Arm() { FShown.reset(); }
  const std::optional<TClock::time_point>& Shown() const { return FShown; }
  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() == QEvent::Show && !FShown) {
      FShown = TClock::now();
    }
    return false;
  }

 private:
  std::optional<TClock::time_point> FShown;
};

void Idle(int ms) {
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  }
}

double Ms(TClock::duration Duration) {
  return std::chrono::duration<double, std::milli>(Duration).count();
}

void Print(const char* What, const std::vector<double>& Values) {
  const TPercentiles p = Percentiles(Values);
  std::printf("%s over %zu requests: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", What, Values.size(), p.P50,
              p.P99, p.Max);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 500;
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  const QTemporaryDir directory;
  TApplication clock;
  clock.Show();
  TRemoteControl control(clock.Model(), clock.Operations(), clock.HotKeys(), [&clock] { clock.Raise(); });
  TRemoteServer server(control);
  QString error;
  const QString name = directory.filePath(QStringLiteral("bench.socket"));
  if (!server.Listen(name, error)) {
    std::fprintf(stderr, "remote_latency: %s\n", qPrintable(error));
    return 2;
  }
  Idle(500);

  TShowWatch watch;
  const TClockWindow& window = clock.ClockWindow();
  window.findChild<QLabel*>(QStringLiteral("TimerHms"))
      ->installEventFilter(&watch);  // shown on the way to timer mode
  window.findChild<QLabel*>(QStringLiteral("TimeOfDay"))
      ->installEventFilter(&watch);  // shown on the way back
  std::vector<double> toAction;
  std::vector<double> toAnswer;
  for (int i = 0; i < requests; ++i) {
    const TClockMode before = clock.Model().Mode();
    QLocalSocket client;
    client.connectToServer(name);
    if (!client.waitForConnected(2000)) {
      std::fprintf(stderr, "remote_latency: no connection\n");
      return 1;
    }
    watch.Arm();
    const auto start = TClock::now();
    client.write(before == TClockMode::Clock ? "key F2\n" : "key F1\n");
    client.flush();
    QByteArray answer;
    QElapsedTimer timeout;
    timeout.start();
    while (!answer.endsWith('\n') && timeout.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      answer += client.readAll();
    }
    const auto answered = TClock::now();
    if (answer != "ok\n" || clock.Model().Mode() == before || !watch.Shown()) {
      std::fprintf(stderr, "remote_latency: request %d was not handled (%s)\n", i, answer.constData());
      return 1;
    }
    toAction.push_back(Ms(*watch.Shown() - start));
    toAnswer.push_back(Ms(answered - start));
    Idle(5);
  }
  Print("request to action", toAction);
  Print("request to answer", toAnswer);
  return 0;
}
