// How long an OSC packet takes inside the clock, with the real windows, endpoint and operations:
// /tavendry/timer and /tavendry/clock in turn from a UDP socket of this process, each switching the
// clock's mode. Packet to operation runs from the datagram written to the model's change of mode; packet
// to answer, to /tavendry/ok read back by the sender. Also the same with one feedback target taking the
// state pushed on each change.
//
//   osc_latency [PACKETS]   (any Qt platform; QT_QPA_PLATFORM=offscreen needs no display)
#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lo/lo_lowlevel.h>

#include "Percentiles.h"
#include "app/Application.h"
#include "app/Fonts.h"
#include "control/HotKeyDispatcher.h"
#include "core/ClockModel.h"
#include "platform/X11Transport.h"
#include "remote/RemoteControl.h"
#include "remote/osc/OscEndpoint.h"

namespace {

using TClock = std::chrono::steady_clock;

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
  std::printf("%-40s over %zu packets: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", What, Values.size(), p.P50,
              p.P99, p.Max);
}

// A message with no argument, encoded by liblo as a surface would send it.
QByteArray Message(const char* Path) {
  lo_message message = lo_message_new();
  size_t size = 0;
  void* data = lo_message_serialise(message, Path, nullptr, &size);
  QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
  std::free(data);
  lo_message_free(message);
  return bytes;
}

// Runs PACKETS mode switches through the endpoint; false when one was not handled.
bool Measure(TApplication& Clock, TOscEndpoint& Endpoint, int Packets, const char* Label) {
  QUdpSocket sender;
  sender.bind(QHostAddress::LocalHost, 0);
  const QByteArray toTimer = Message("/tavendry/timer");
  const QByteArray toClock = Message("/tavendry/clock");
  std::optional<TClock::time_point> changed;
  const QMetaObject::Connection watch =
      QObject::connect(&Clock.Model(), &TClockModel::Changed, [&](TClockFields Fields) {
        if (Fields.testFlag(TClockField::Mode) && !changed) {
          changed = TClock::now();
        }
      });
  std::vector<double> toOperation;
  std::vector<double> toAnswer;
  for (int i = 0; i < Packets; ++i) {
    const TClockMode before = Clock.Model().Mode();
    changed.reset();
    const auto start = TClock::now();
    sender.writeDatagram(before == TClockMode::Clock ? toTimer : toClock, QHostAddress::LocalHost,
                         Endpoint.Port());
    QElapsedTimer timeout;
    timeout.start();
    bool answered = false;
    while (!answered && timeout.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      while (sender.hasPendingDatagrams()) {
        QByteArray datagram(static_cast<qsizetype>(sender.pendingDatagramSize()), Qt::Uninitialized);
        sender.readDatagram(datagram.data(), datagram.size());
        answered = answered || datagram.startsWith("/tavendry/ok");
      }
    }
    const auto end = TClock::now();
    if (!answered || !changed) {
      std::fprintf(stderr, "osc_latency: packet %d was not handled\n", i);
      QObject::disconnect(watch);
      return false;
    }
    toOperation.push_back(Ms(*changed - start));
    toAnswer.push_back(Ms(end - start));
    Idle(5);
  }
  QObject::disconnect(watch);
  Print((std::string("packet to operation") + Label).c_str(), toOperation);
  Print((std::string("packet to answer") + Label).c_str(), toAnswer);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int packets = argc > 1 ? std::atoi(argv[1]) : 500;
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  const QTemporaryDir directory;
  TApplication clock;
  clock.Show();
  TRemoteControl control(clock.Model(), clock.Operations(), clock.HotKeys(), [&clock] { clock.Raise(); });
  QUdpSocket target;  // a feedback target that takes the pushed state and never reads it
  target.bind(QHostAddress::LocalHost, 0);
  for (const bool feedback : {false, true}) {
    TOscSettings settings;
    settings.Listener.Allow = {{QHostAddress(QHostAddress::LocalHost), 32}};
    if (feedback) {
      settings.Feedback = {{QHostAddress::LocalHost, target.localPort()}};
    }
    TOscEndpoint endpoint(control, clock.Model(), settings);
    if (QString error; !endpoint.Listen(error)) {
      std::fprintf(stderr, "osc_latency: %s\n", qPrintable(error));
      return 2;
    }
    Idle(300);
    if (!Measure(clock, endpoint, packets, feedback ? " (one feedback target)" : "")) {
      return 1;
    }
    while (target.hasPendingDatagrams()) {
      target.receiveDatagram();
    }
  }
  return 0;
}
