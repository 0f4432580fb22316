// How long GET /api/status takes inside the clock, with the real windows and the stage display's server on
// a loopback port of this process: one keep-alive connection sends a request, the clock answers, the next
// request follows the answer. Each figure runs from the flushed request to the whole answer read back.
// The stopwatch runs meanwhile (its ticks share the event loop) and, with PAGES, that many live pages are
// connected and read what they are sent.
//
//   web_status_latency [REQUESTS] [PAGES]   (QT_QPA_PLATFORM=offscreen, or under scripts/with-xvfb.sh)
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Percentiles.h"
#include "app/Application.h"
#include "app/Fonts.h"
#include "core/ClockModel.h"
#include "platform/X11Transport.h"
#include "remote/RemoteControl.h"
#include "remote/web/WebServer.h"

namespace {

using TClock = std::chrono::steady_clock;

void Idle(int ms) {
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  }
}

void Print(const std::vector<double>& Values) {
  const TPercentiles p = Percentiles(Values);
  std::printf("GET /api/status over %zu requests: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", Values.size(),
              p.P50, p.P99, p.Max);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int pageCount = argc > 2 ? std::atoi(argv[2]) : 0;
  PreferSocketForX11Pixels();
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  TApplication clock;
  clock.Show();
  TRemoteControl control(clock.Model(), clock.Operations(), clock.HotKeys(), [] {});
  TWebSettings settings;
  settings.Listener.Port = 0;  // any free port
  settings.Listener.Allow = {{QHostAddress(QHostAddress::LocalHost), 32}};
  TWebServer server(clock.Model(), control, settings);
  if (QString error; !server.Listen(error)) {
    std::fprintf(stderr, "web_status_latency: %s\n", qPrintable(error));
    return 2;
  }
  clock.Model().SetMode(TClockMode::Timer);
  clock.Model().SetRunning(true);
  std::vector<std::unique_ptr<QWebSocket>> pages;
  for (int i = 0; i < pageCount; ++i) {
    pages.push_back(std::make_unique<QWebSocket>(QStringLiteral("http://127.0.0.1:%1").arg(server.Port())));
    pages.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(server.Port())));
  }
  Idle(1000);
  if (server.Pages() != pageCount) {
    std::fprintf(stderr, "web_status_latency: %d of %d pages connected\n", server.Pages(), pageCount);
    return 1;
  }

  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.Port());
  if (!client.waitForConnected(2000)) {
    std::fprintf(stderr, "web_status_latency: no connection\n");
    return 1;
  }
  const QByteArray request = "GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::vector<double> times;
  for (int i = 0; i < requests; ++i) {
    const auto start = TClock::now();
    client.write(request);
    client.flush();
    QByteArray answer;
    QElapsedTimer timeout;
    timeout.start();
    while (!answer.endsWith('}') && timeout.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      answer += client.readAll();
    }
    if (!answer.startsWith("HTTP/1.1 200") || !answer.endsWith('}')) {
      std::fprintf(stderr, "web_status_latency: request %d: %s\n", i, answer.constData());
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
  }
  Print(times);
  return 0;
}
