/*
 * Sends one command line to the running clock over a local stream and reads one answer line ending
 * in a newline, trying again while the clock answers busy, all within one deadline. SendOnce makes
 * a single connection and exchange; SendRemoteLine checks who owns the socket and repeats SendOnce
 * after busy answers; SendFromCommandLine checks the command locally, sends it, and turns the
 * result into output and an exit code.
 */
#include "remote/RemoteClient.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

#include "core/StandardError.h"
#include "platform/localstream/LocalStreamClient.h"
#include "remote/RemoteAddress.h"
#include "remote/RemoteCommand.h"

namespace {

// One connection, one request line, one answer line.
TSendResult SendOnce(const QString& Server, const QString& Line, const QDeadlineTimer& Deadline) {
  using TStatus = TLocalStreamClient::TStatus;
  // Each try opens a new connection; NothingListens gets its own message, and any other failure
  // uses the client's error text.
  const std::unique_ptr<TLocalStreamClient> stream = CreateLocalStreamClient();
  if (const TStatus connected = stream->Connect(Server, Deadline); connected != TStatus::Done) {
    return {TSendOutcome::NoClock,
            {},
            connected == TStatus::NothingListens ? QStringLiteral("nothing listens at %1").arg(Server)
                                                 : stream->ErrorText()};
  }
  // A clock that turns the connection away busy may close it before the line is taken: its answer is
  // read all the same.
  (void)stream->Write(Line.toUtf8() + '\n', Deadline);
  QByteArray answer;
  // Each Read appends to answer; the loop ends on a newline or as soon as Read stops returning
  // Done, when the deadline, the end of the stream or an error leaves the answer without its
  // newline.
  while (!answer.endsWith('\n') && stream->Read(answer, Deadline) == TStatus::Done) {
  }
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
  const QDeadlineTimer deadline(TimeoutMs);
  std::optional<TSendResult> busy;  // the last busy answer, for a try again that the time limit cuts off
  for (;;) {
    TSendResult sent = SendOnce(Server, Line, deadline);
    // A try that fails after an earlier busy answer, once time has run out, reports the clock as
    // busy rather than absent or silent.
    if (sent.Outcome != TSendOutcome::Answered && busy && deadline.hasExpired()) {
      return *busy;  // the clock is there and was busy until the end
    }
    // A try again happens only after a busy answer with more than 50 ms left: with 30 ms left the
    // busy answer is returned as it is.
    if (sent.Outcome != TSendOutcome::Answered || !IsRemoteBusyAnswer(sent.Answer) ||
        deadline.remainingTime() <= kBusyPauseMs) {
      return sent;
    }
    busy = sent;
    QThread::msleep(kBusyPauseMs);
  }
}

int SendFromCommandLine(const QString& Command, const QStringList& Arguments) {
  // The words joined with spaces are parsed here first, so a command that does not parse fails
  // without reaching the clock; simplified evens out the blanks before sending.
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
  // The answer's fields go to standard output one per line, or "ok" when there are none.
  std::printf("%s\n",
              qPrintable(answer->Fields.isEmpty() ? QStringLiteral("ok") : answer->Fields.join(u'\n')));
  return kSendDone;
}
