#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sending end: one request line to the clock of this user and display, one answer line back.
enum class TSendOutcome {
  Answered,  // Answer holds the answer line
  NoClock,   // nothing listens (Error says why)
  NoAnswer,  // something listens but gave no answer line in time
};
struct TSendResult {
  TSendOutcome Outcome = TSendOutcome::NoClock;
  QByteArray Answer;
  QString Error;
};
// While the clock answers that it is busy (every place for a connection taken), the line is sent again
// after a short pause, until TimeoutMs is spent; then the busy answer is the result.
TSendResult SendRemoteLine(const QString& Server, const QString& Line, int TimeoutMs);

// Exit codes of tavendry --send.
constexpr int kSendDone = 0;
constexpr int kSendFailed = 1;   // unknown or malformed command, refused, or the action failed
constexpr int kSendNoClock = 2;  // no clock answers on this display

// tavendry --send COMMAND [ARGUMENT]: the command's words (an argument may come with the command in one
// word, "key F2"), checked here first, then handed to the running clock; its answer goes to standard
// output, a failure as one line to standard error. Returns the exit code.
int SendFromCommandLine(const QString& Command, const QStringList& Arguments);
