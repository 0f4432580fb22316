// A client that says what tavendry --send never says, for the end-to-end test of the clock's socket.
//   remote_poke                 sends standard input as it stands, prints the answer line, or "<closed>"
//                               when the clock closed without one
//   remote_poke flood COUNT     opens COUNT connections at once and sends nothing; prints how many were
//                               turned away busy and how many were answered otherwise
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "remote/RemoteAddress.h"

namespace {

QByteArray AnswerOf(QLocalSocket& Socket) {
  QByteArray answer;
  while (!answer.endsWith('\n') && Socket.waitForReadyRead(10000)) {
    answer += Socket.readAll();
  }
  return answer + Socket.readAll();
}

}  // namespace

int main(int argc, char* argv[]) {
  const QCoreApplication application(argc, argv);
  const QString server = RemoteServerName();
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
