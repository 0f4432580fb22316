#include "remote/RemoteClient.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "core/StandardError.h"
#include "remote/RemoteAddress.h"
#include "remote/RemoteCommand.h"

namespace {

// One connection, one request line, one answer line.
TSendResult SendOnce(const QString& Server, const QString& Line, const QElapsedTimer& Elapsed,
                     int TimeoutMs) {
  const auto left = [&] { return std::max<int>(1, TimeoutMs - static_cast<int>(Elapsed.elapsed())); };
  QLocalSocket socket;
  socket.connectToServer(Server);
  if (!socket.waitForConnected(left())) {
    const bool nobody = socket.error() == QLocalSocket::ServerNotFoundError ||
                        socket.error() == QLocalSocket::ConnectionRefusedError;
    return {TSendOutcome::NoClock,
            {},
            nobody ? QStringLiteral("nothing listens at %1").arg(Server) : socket.errorString()};
  }
  socket.write(Line.toUtf8() + '\n');
  QByteArray answer;
  while (!answer.endsWith('\n')) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left())) {
      if (Elapsed.elapsed() >= TimeoutMs || socket.state() != QLocalSocket::ConnectedState) {
        break;
      }
    }
    answer += socket.readAll();
  }
  answer += socket.readAll();
  if (!answer.endsWith('\n')) {
    return {TSendOutcome::NoAnswer, answer, QStringLiteral("no answer")};
  }
  return {TSendOutcome::Answered, answer, {}};
}

}  // namespace

TSendResult SendRemoteLine(const QString& Server, const QString& Line, int TimeoutMs) {
  if (!OwnedByUser(Server)) {
    return {TSendOutcome::NoClock, {}, QStringLiteral("%1 belongs to another user").arg(Server)};
  }
  constexpr int kBusyPauseMs = 50;
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    TSendResult sent = SendOnce(Server, Line, elapsed, TimeoutMs);
    const qint64 left = TimeoutMs - elapsed.elapsed();
    if (sent.Outcome != TSendOutcome::Answered || !IsRemoteBusyAnswer(sent.Answer) || left <= kBusyPauseMs) {
      return sent;
    }
    QThread::msleep(kBusyPauseMs);
  }
}

int SendFromCommandLine(const QString& Command, const QStringList& Arguments) {
  const QString line = (QStringList{Command} + Arguments).join(QLatin1Char(' '));
  const TRemoteParse parsed = ParseRemoteCommand(line);
  if (!parsed.Command) {
    SayOnStandardError(parsed.Error);
    return kSendFailed;
  }
  const QString server = RemoteServerName();
  const TSendResult sent = SendRemoteLine(server, line.simplified(), 10000);
  if (sent.Outcome == TSendOutcome::NoClock) {
    SayOnStandardError(QStringLiteral("no clock runs on this display (%1)").arg(sent.Error));
    return kSendNoClock;
  }
  const std::optional<TRemoteAnswer> answer = ParseRemoteAnswer(sent.Answer);
  if (sent.Outcome == TSendOutcome::NoAnswer || !answer) {
    SayOnStandardError(QStringLiteral("the clock gave no answer"));
    return kSendFailed;
  }
  if (!answer->Ok) {
    SayOnStandardError(answer->Fields.join(QLatin1Char(' ')));
    return kSendFailed;
  }
  std::printf("%s\n",
              qPrintable(answer->Fields.isEmpty() ? QStringLiteral("ok") : answer->Fields.join(u'\n')));
  return kSendDone;
}
