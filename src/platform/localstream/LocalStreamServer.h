#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "platform/localstream/LocalStream.h"

// The listening end of a local stream socket, served by the thread's event loop: a socket file that only
// this user may open. Its connections come through Accepted as they arrive. It stops listening and
// removes its socket file when it is destroyed.
class TLocalStreamServer : public QObject {
  Q_OBJECT

 public:
  ~TLocalStreamServer() override = default;

  // Listens at Path (a path in the file system; elsewhere than Linux, a name as QLocalServer takes it).
  // Whatever is there already is replaced: a socket left behind by a program that ended. False, with the
  // reason in Error, when that fails, as it does for another user's file in a folder with the sticky bit.
  virtual bool Listen(const QString& Path, QString& Error) = 0;

 signals:
  // A new connection, a child of the server until the receiver takes it (setParent).
  void Accepted(TLocalStream* Stream);

 protected:
  TLocalStreamServer() = default;
};

// The transport of this system, chosen by the build: AF_UNIX sockets on Linux, QtNetwork's local sockets
// elsewhere.
std::unique_ptr<TLocalStreamServer> CreateLocalStreamServer();
