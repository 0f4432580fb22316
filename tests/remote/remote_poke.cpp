// A client that says what tavendry --send never says, for the end-to-end test of the clock's socket.
//   remote_poke                 sends standard input as it stands, prints the answer line, or "<closed>"
//                               when the clock closed without one
//   remote_poke flood COUNT     opens COUNT connections at once and sends nothing; prints how many were
//                               turned away busy and how many were answered otherwise
//   remote_poke hang COUNT SECONDS
//                               keeps COUNT connections that bring no good line open for SECONDS (in turn
//                               half a line, bytes that are no UTF-8, a line too long without its end),
//                               opening another as soon as the clock closes one; prints "hanging" once
//                               the first COUNT are open, and at the end each kind with each answer it
//                               got and how often ("junk<TAB>error<TAB>the request is no UTF-8 text<TAB>20")
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "remote/RemoteAddress.h"
#include "remote/RemoteCommand.h"

namespace {

QByteArray AnswerOf(QLocalSocket& Socket) {
  QByteArray answer;
  while (!answer.endsWith('\n') && Socket.waitForReadyRead(10000)) {
    answer += Socket.readAll();
  }
  return answer + Socket.readAll();
}

// Connections that hang on, each kind reopened as soon as the clock closes one.
int Hang(const QString& Server, int Count, int Seconds) {
  // WORKAROUND: a local socket that the clock closed while its answer was being read warns of its inner
  // socket by the thousand; the answers are whole all the same.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Message) {
    if (!Message.contains(QLatin1String("device not open"))) {
      std::fprintf(stderr, "%s\n", qPrintable(Message));
    }
  });
  const std::pair<const char*, QByteArray> kinds[] = {
      {"half", "stat"},
      {"junk", "key f\xff"},
      {"oversize", QByteArray(kRemoteMaxRequest + 100, 'x')},
  };
  std::map<std::pair<QByteArray, QByteArray>, int> answers;  // (kind, answer) -> how often
  bool stopping = false;
  int connected = 0;
  QObject owner;  // of the sockets, which go before what their handlers use
  std::function<void(size_t)> open = [&](size_t Kind) {
    auto* socket = new QLocalSocket(&owner);
    auto answer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::connected, socket, [&, socket, answer, Kind] {
      answer->append('\0');  // marks the connection as made; gone before the answer is read
      socket->write(kinds[Kind].second);
      if (++connected == Count) {
        std::printf("hanging\n");
        std::fflush(stdout);
      }
    });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, answer] {
      if (socket->isOpen()) {
        *answer += socket->readAll();
      }
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [&, socket, answer, Kind] {
      if (socket->isOpen()) {
        *answer += socket->readAll();
      }
      answer->remove(0, 1);
      answer->chop(answer->endsWith('\n') ? 1 : 0);
      ++answers[{kinds[Kind].first, answer->isEmpty() ? QByteArray("<closed>") : *answer}];
      socket->deleteLater();
      if (!stopping) {
        QTimer::singleShot(10, qApp, [&open, Kind] { open(Kind); });
      }
    });
    QObject::connect(
        socket, &QLocalSocket::errorOccurred, socket,
        [&, socket, answer, Kind](QLocalSocket::LocalSocketError) {
          if (answer->isEmpty() && socket->state() == QLocalSocket::UnconnectedState) {  // never made
            socket->deleteLater();
            if (!stopping) {
              QTimer::singleShot(10, qApp, [&open, Kind] { open(Kind); });
            }
          }
        });
    socket->connectToServer(Server);
  };
  for (int i = 0; i < Count; ++i) {
    open(static_cast<size_t>(i) % std::size(kinds));
  }
  QTimer::singleShot(Seconds * 1000, qApp, [&] {
    stopping = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  for (QLocalSocket* socket : owner.findChildren<QLocalSocket*>()) {
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
  }
  for (const auto& [key, count] : answers) {
    std::printf("%s\t%s\t%d\n", key.first.constData(), key.second.constData(), count);
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const QCoreApplication application(argc, argv);
  const QString server = RemoteServerName();
  if (argc == 4 && QByteArray(argv[1]) == "hang") {
    return Hang(server, std::atoi(argv[2]), std::atoi(argv[3]));
  }
  if (argc == 3 && QByteArray(argv[1]) == "flood") {
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    for (int i = 0; i < std::atoi(argv[2]); ++i) {
      sockets.push_back(std::make_unique<QLocalSocket>());
      sockets.back()->connectToServer(server);
      sockets.back()->waitForConnected(5000);
    }
    int busy = 0;
    int other = 0;
    for (const auto& socket : sockets) {
      (AnswerOf(*socket).startsWith("error\tbusy") ? busy : other) += 1;
    }
    std::printf("busy=%d other=%d\n", busy, other);
    return 0;
  }
  QFile input;
  input.open(stdin, QIODevice::ReadOnly);
  const QByteArray request = input.readAll();
  QLocalSocket socket;
  socket.connectToServer(server);
  if (!socket.waitForConnected(5000)) {
    std::printf("<no clock>\n");
    return 1;
  }
  socket.write(request);
  socket.waitForBytesWritten(5000);
  const QByteArray answer = AnswerOf(socket);
  std::printf("%s", answer.isEmpty() ? "<closed>\n" : answer.constData());
  return 0;
}
