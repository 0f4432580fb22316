#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QTimer;
class TLocalStream;
class TLocalStreamServer;
class TRemoteControl;

// The clock's end of tavendry --send: a local socket that only the same user may open. Each connection
// brings one request line and gets one answer line, then it is closed. Nothing here blocks: bytes are
// read as they come. A connection whose bytes are no UTF-8 text, or more than a line may hold, gets an
// error answer and is closed as soon as those bytes arrive; one that brings no whole line in time is
// closed at its deadline. When every place is taken, a new connection takes the place of the oldest one
// that has not brought a whole line, which is told the clock is busy; only when every place holds a
// request that runs is the new one turned away busy. So the clock's ticks never wait for a client, and
// clients that hang on cannot keep a good request out.
class TRemoteServer final : public QObject {
 public:
  struct TLimits {
    int MaxConnections = 16;      // waiting for their request line or their answer at once
    int RequestTimeoutMs = 2000;  // to bring the request line
    int AnswerTimeoutMs = 30000;  // for the command to answer (a modal tool answers when shown)
  };

  explicit TRemoteServer(TRemoteControl& Control);
  TRemoteServer(TRemoteControl& Control, TLimits Limits);
  ~TRemoteServer() override;

  // Listens under Name (a path); a socket left behind by a clock that ended is replaced. False, with the
  // reason in Error, when that fails.
  bool Listen(const QString& Name, QString& Error);
  // Connections not yet gone, answered or not.
  int OpenConnections() const { return FOpen; }

 private:
  void Accept(TLocalStream* Stream);
  void Read(TLocalStream* Stream);
  void Answer(TLocalStream* Stream, const QByteArray& Line);
  // Connections still waiting for their request line or their answer.
  int Waiting() const;
  // Closes the oldest connection that has not brought a whole line; false when every one has.
  bool DropOldestIncomplete();

  // What a connection keeps beside its stream.
  struct TConnection {
    QTimer* Deadline;                              // a child of the stream
    uint64_t Arrival;                              // the order in which the connections came
    QByteArray Line;                               // the request line so far
    QString Text;                                  // the same as text
    QStringDecoder Decoder{QStringDecoder::Utf8};  // sees bytes that are no UTF-8 text as they come
    bool Requested = false;
    bool Answered = false;
  };

  TRemoteControl& FControl;
  TLimits FLimits;
  std::unique_ptr<TLocalStreamServer> FServer;
  int FOpen = 0;
  uint64_t FArrivals = 0;
  std::unordered_map<TLocalStream*, TConnection> FConnections;
};
