#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

struct TRemoteCommand;

// Runs the commands that come from outside on the clock's windows, each through the same dispatch and
// action guard as the hot key or panel button it names, and answers each once: when its action is done,
// when the tool it opens is shown (its modal loop runs on), or with the action's failure text. Main
// thread only; the windows' global instances must exist.
class TRemoteControl final : public QObject {
 public:
  using TReply = std::function<void(const QByteArray& Answer)>;

  // Reads a request line and runs it from the event loop, not from inside the caller.
  void Request(const QString& Line, TReply Reply);
  // Runs a command now and answers through Reply.
  void Run(const TRemoteCommand& Command, const TReply& Reply);

  // The clock's state as "key=value" fields.
  static QStringList Status();
};
