#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The commands that work a running clock from outside (tavendry --send), one line each: a name, then at
// most one argument, separated by blanks. What each does is in TRemoteControl; this is the table and the
// reading of a line, which need no window.
enum class TRemoteVerb {
  Key,    // key NAME: the hot key of that name, as if pressed
  Clock,  // the panel's buttons and tabs
  Timer,
  Start,
  Stop,
  Reset,
  Up,
  Down,
  Standby,
  Remaining,  // remaining off|hms|seconds
  TimerSet,   // timer-set HH:MM:SS
  TargetSet,  // target-set HH:MM:SS
  Status,
  Raise,  // brings the clock's windows to the front
};

struct TRemoteCommand {
  TRemoteVerb Verb = TRemoteVerb::Status;
  int Key = 0;          // Key: the hot key's index, 1 to 18
  int32_t RemMode = 0;  // Remaining: 0 off, 1 h:m:s, 2 seconds
  QString TimeText;     // TimerSet, TargetSet: the time as given, "hh:mm:ss" or "hhh:mm:ss"
  int64_t TimeMs = 0;   // and its value
  friend bool operator==(const TRemoteCommand&, const TRemoteCommand&) = default;
};

// A line read as a command, or why it is none (a text for the sender, without the program's name).
struct TRemoteParse {
  std::optional<TRemoteCommand> Command;
  QString Error;
};
TRemoteParse ParseRemoteCommand(const QString& Line);

// What follows a command's name: nothing, a hot key's name, a remaining display or a time.
enum class TRemoteArgument { None, KeyName, RemainingMode, Time };
// The argument the command of that name (as the table spells it, lower case) takes; none for a name
// that is no command.
std::optional<TRemoteArgument> RemoteCommandArgument(const QString& Name);
// The commands' names in the table's order, for transports that name them in their own way.
QStringList RemoteCommandNames();

// The commands, one line each, for the command line's help.
QString RemoteCommandHelp();

// The answer line: "ok" or "error", then fields, separated by tabs, ended by a newline. Fields never
// hold a tab or a line break.
QByteArray RemoteOkAnswer(const QStringList& Fields = {});
QByteArray RemoteErrorAnswer(const QString& Message);
struct TRemoteAnswer {
  bool Ok = false;
  QStringList Fields;  // ok: what the command reports ("key=value" lines); error: the reason
};
std::optional<TRemoteAnswer> ParseRemoteAnswer(const QByteArray& Line);

// The answer of a clock that has no room for another connection now: the sender tries again.
QByteArray RemoteBusyAnswer();
bool IsRemoteBusyAnswer(const QByteArray& Line);

// The largest request line the clock reads, without its newline.
constexpr int kRemoteMaxRequest = 1024;
