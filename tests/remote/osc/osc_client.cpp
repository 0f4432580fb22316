// A small OSC client for the end-to-end tests, on a UDP socket of its own (so that it can send from
// another loopback address, which oscsend cannot, and read the answers that come back to its port).
//
//   osc_client [--from ADDRESS] [--wait MS] PORT PATH [ARG...]
//       sends one message to 127.0.0.1:PORT; ARG is i:300, h:300, f:1.5, d:1.5, s:TEXT, T or F. Prints
//       each datagram that comes back as "path types values" until /tavendry/ok or /tavendry/error
//       (exit 0), or until MS (3000) pass without one (exit 3).
//   osc_client storm PORT SECONDS
//       sends bad packets to 127.0.0.1:PORT for SECONDS at about 10,000 a second: bytes that are no OSC,
//       64 KiB datagrams, bundles, unknown addresses, wrong types, a command's release; prints the count.
//   osc_client free-port
//       prints a UDP port of 127.0.0.1 that is free at this moment.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QThread>
#include <QUdpSocket>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "OscTestMessages.h"

namespace {

std::optional<TOscValue> Argument(const QString& Text) {
  const QString value = Text.mid(2);
  if (Text == QLatin1String("T") || Text == QLatin1String("F")) {
    return Text == QLatin1String("T");
  }
  if (Text.startsWith(QLatin1String("i:"))) {
    return static_cast<int32_t>(value.toInt());
  }
  if (Text.startsWith(QLatin1String("h:"))) {
    return static_cast<int64_t>(value.toLongLong());
  }
  if (Text.startsWith(QLatin1String("f:"))) {
    return value.toFloat();
  }
  if (Text.startsWith(QLatin1String("d:"))) {
    return value.toDouble();
  }
  if (Text.startsWith(QLatin1String("s:"))) {
    return value.toStdString();
  }
  return std::nullopt;
}

int Storm(QUdpSocket& Socket, uint16_t Port, int Seconds) {
  std::vector<QByteArray> bad{
      QByteArray("\x00\x01\x02\x03", 4),
      QByteArray(65000, 'x'),
      QByteArray("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\x14/tavendry/start\0,\0\0\0", 40),
      OscDatagram("/tavendry/nothing", {int32_t{1}}),
      OscDatagram("/tavendry/start", {std::string("a"), std::string("b")}),
      OscDatagram("/tavendry/timer/set", {std::string("not a time")}),
      OscDatagram("/tavendry/stop", {int32_t{0}}),
      QByteArray("/tavendry/start\0,iii", 20),
  };
  QByteArray noise(512, Qt::Uninitialized);
  QElapsedTimer elapsed;
  elapsed.start();
  long sent = 0;
  while (elapsed.elapsed() < Seconds * 1000L) {
    for (int burst = 0; burst < 100; ++burst, ++sent) {
      if (sent % 9 == 8) {
        for (char& c : noise) {
          c = static_cast<char>(QRandomGenerator::global()->generate());
        }
        Socket.writeDatagram(noise, QHostAddress::LocalHost, Port);
      } else {
        Socket.writeDatagram(bad[static_cast<size_t>(sent % 9) % bad.size()], QHostAddress::LocalHost, Port);
      }
    }
    QThread::msleep(10);  // about 100 packets every 10 ms
    while (Socket.hasPendingDatagrams()) {
      Socket.receiveDatagram();  // the refusals that come back
    }
  }
  std::printf("sent=%ld\n", sent);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QStringList args = application.arguments().mid(1);
  QHostAddress from(QHostAddress::LocalHost);
  int waitMs = 3000;
  while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
    if (args[0] == QLatin1String("--from")) {
      from = QHostAddress(args[1]);
    } else if (args[0] == QLatin1String("--wait")) {
      waitMs = args[1].toInt();
    }
    args = args.mid(2);
  }
  QUdpSocket socket;
  if (!socket.bind(from, 0)) {
    std::fprintf(stderr, "osc_client: cannot bind %s: %s\n", qPrintable(from.toString()),
                 qPrintable(socket.errorString()));
    return 2;
  }
  if (args.value(0) == QLatin1String("free-port")) {
    std::printf("%d\n", socket.localPort());
    return 0;
  }
  if (args.value(0) == QLatin1String("storm") && args.size() == 3) {
    return Storm(socket, static_cast<uint16_t>(args[1].toUInt()), args[2].toInt());
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: osc_client [--from ADDRESS] [--wait MS] PORT PATH [ARG...]\n");
    return 2;
  }
  const auto port = static_cast<uint16_t>(args[0].toUInt());
  std::vector<TOscValue> values;
  for (const QString& text : args.mid(2)) {
    const std::optional<TOscValue> value = Argument(text);
    if (!value) {
      std::fprintf(stderr, "osc_client: cannot read the argument %s\n", qPrintable(text));
      return 2;
    }
    values.push_back(*value);
  }
  socket.writeDatagram(OscDatagram(args[1].toUtf8().constData(), values), QHostAddress::LocalHost, port);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < waitMs) {
    if (!socket.waitForReadyRead(static_cast<int>(waitMs - waited.elapsed()))) {
      continue;
    }
    while (socket.hasPendingDatagrams()) {
      const std::optional<TOscDecoded> decoded = OscDecode(socket.receiveDatagram().data());
      const QString text = decoded ? decoded->Text() : QStringLiteral("<not OSC>");
      std::printf("%s\n", qPrintable(text));
      if (text.startsWith(QLatin1String("/tavendry/ok ")) ||
          text.startsWith(QLatin1String("/tavendry/error "))) {
        return 0;
      }
    }
  }
  return 3;
}
