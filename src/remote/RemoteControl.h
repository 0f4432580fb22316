#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class TClockModel;
class TClockOperations;
class THotKeyDispatcher;
struct TRemoteCommand;

// Runs the commands that come from outside as operations of the clock (a key as the hot-key dispatch
// runs it), and answers each once: when its action is done, when the tool it opens is shown (its modal
// loop runs on), with the reason an operation is refused, or with the action's failure text. Main
// thread only.
class TRemoteControl final : public QObject {
 public:
  using TReply = std::function<void(const QByteArray& Answer)>;

  // Raise brings the clock's windows to the front.
  TRemoteControl(TClockModel& Model, TClockOperations& Operations, THotKeyDispatcher& HotKeys,
                 std::function<void()> Raise);

  // Reads a request line and runs it from the event loop, not from inside the caller.
  void Request(const QString& Line, TReply Reply);
  // Runs a command now and answers through Reply.
  void Run(const TRemoteCommand& Command, const TReply& Reply);

  // The clock's state as "key=value" fields.
  QStringList Status() const;

 private:
  // Runs the command; the reason it was refused, if it was.
  std::optional<QString> Perform(const TRemoteCommand& Command);

  TClockModel& FModel;
  TClockOperations& FOperations;
  THotKeyDispatcher& FHotKeys;
  std::function<void()> FRaise;
};
