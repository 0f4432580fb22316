#pragma once

#include <QObject>
#include <QString>

#include <unordered_map>

class QLocalServer;
class QLocalSocket;
class QTimer;
class TRemoteControl;

// The clock's end of tavendry --send: a local socket that only the same user may open. Each connection
// brings one request line and gets one answer line, then it is closed. Nothing here blocks: bytes are
// read as they come, a connection that brings no whole line in time, or more than a line may hold, or
// bytes that are no UTF-8 text, gets an error answer and is closed, and connections past the cap are
// turned away at once, so the clock's ticks never wait for a client.
class TRemoteServer final : public QObject {
 public:
  struct TLimits {
    int MaxConnections = 16;      // open at once
    int RequestTimeoutMs = 2000;  // to bring the request line
    int AnswerTimeoutMs = 30000;  // for the command to answer (a modal tool answers when shown)
  };

  explicit TRemoteServer(TRemoteControl& Control);
  TRemoteServer(TRemoteControl& Control, TLimits Limits);
  ~TRemoteServer() override;

  // Listens under Name (a path); a socket left behind by a clock that ended is replaced. False, with the
  // reason in Error, when that fails.
  bool Listen(const QString& Name, QString& Error);
  int OpenConnections() const { return FOpen; }

 private:
  void Accept();
  void Read(QLocalSocket* Socket);
  void Answer(QLocalSocket* Socket, const QByteArray& Line);

  // What a connection keeps beside its socket.
  struct TConnection {
    QTimer* Deadline;  // a child of the socket
    bool Requested = false;
    bool Answered = false;
  };

  TRemoteControl& FControl;
  TLimits FLimits;
  QLocalServer* FServer;
  int FOpen = 0;
  std::unordered_map<const QLocalSocket*, TConnection> FConnections;
};
