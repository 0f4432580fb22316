#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <algorithm>
#include <limits>
#include <memory>

// The calling end of a local stream socket, for a program that waits for its answer without an event
// loop: each step blocks until it is done or its deadline has passed, whichever comes first.
class TLocalStreamClient {
 public:
  enum class TStatus {
    Done,
    NothingListens,  // no socket at the path, or nothing accepts connections on it
    TimedOut,
    PeerClosed,  // the other end hung up: nothing more comes, nothing more goes
    Failed,      // ErrorText says why
  };

  virtual ~TLocalStreamClient() = default;

  // Connects to the socket at Path (the path a TLocalStreamServer listens at).
  virtual TStatus Connect(const QString& Path, QDeadlineTimer Deadline) = 0;
  // Sends all of Bytes.
  virtual TStatus Write(const QByteArray& Bytes, QDeadlineTimer Deadline) = 0;
  // Appends to Into what has arrived, waiting for the first bytes when none have: Done once some came.
  virtual TStatus Read(QByteArray& Into, QDeadlineTimer Deadline) = 0;
  // Why the last step did not end Done, in the system's words.
  virtual QString ErrorText() const = 0;
};

// The time Deadline leaves in milliseconds, for a wait of the system's or Qt's: -1 for no deadline, 0 once
// it has passed.
inline int RemainingWaitMs(const QDeadlineTimer& Deadline) {
  if (Deadline.isForever()) {
    return -1;
  }
  return static_cast<int>(std::clamp<qint64>(Deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

// The transport of this system, chosen by the build, as CreateLocalStreamServer.
std::unique_ptr<TLocalStreamClient> CreateLocalStreamClient();
