#include "remote/RemoteClient.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

#include "QtPrinters.h"
#include "remote/RemoteCommand.h"

namespace {

// A clock that is busy for its first BusyAnswers connections, then answers "ok". It runs in a thread of
// its own, as the sending end waits for its answer.
class TBusyClock final : public QThread {
 public:
  TBusyClock(QString Name, int BusyAnswers) : FName(std::move(Name)), FBusyAnswers(BusyAnswers) {
    start();
    while (!FListening && isRunning()) {
      QThread::msleep(5);
    }
  }
  ~TBusyClock() override {
    FStop = true;
    wait();
  }
  int Connections() const { return FConnections; }

 private:
  void run() override {
    QLocalServer server;
    if (!server.listen(FName)) {
      return;
    }
    FListening = true;
    while (!FStop) {
      if (!server.waitForNewConnection(20)) {
        continue;
      }
      QLocalSocket* socket = server.nextPendingConnection();
      while (!socket->canReadLine() && socket->waitForReadyRead(2000)) {
      }
      socket->write(FConnections++ < FBusyAnswers ? RemoteBusyAnswer() : RemoteOkAnswer());
      socket->waitForBytesWritten(2000);
      socket->disconnectFromServer();
      delete socket;
    }
  }

  const QString FName;
  const int FBusyAnswers;
  std::atomic<bool> FListening = false;
  std::atomic<bool> FStop = false;
  std::atomic<int> FConnections = 0;
};

TEST(RemoteClientTest, TheSenderTriesAgainWhileTheClockIsBusyUpToItsTimeLimit) {
  struct TCase {
    int BusyAnswers;
    int TimeoutMs;
    QByteArray Answer;
  };
  const TCase cases[] = {
      {0, 5000, RemoteOkAnswer()},
      {3, 5000, RemoteOkAnswer()},
      {1000000, 400, RemoteBusyAnswer()},  // busy for longer than the sender waits: its last answer
  };
  const QTemporaryDir directory;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.BusyAnswers);
    const QString name = directory.filePath(QStringLiteral("busy-%1.socket").arg(c.BusyAnswers));
    const TBusyClock clock(name, c.BusyAnswers);
    const TSendResult sent = SendRemoteLine(name, QStringLiteral("status"), c.TimeoutMs);
    EXPECT_EQ(sent.Outcome, TSendOutcome::Answered);
    EXPECT_EQ(sent.Answer, c.Answer);
    if (c.Answer == RemoteOkAnswer()) {
      EXPECT_EQ(clock.Connections(), c.BusyAnswers + 1);
    } else {
      EXPECT_GE(clock.Connections(), 2);
    }
  }
}

// Nothing at the path is no clock; a clock that takes the line and never answers is given up at the time
// limit.
TEST(RemoteClientTest, TheSenderGivesUpWhenNoClockAnswers) {
  const QTemporaryDir directory;
  const QString name = directory.filePath(QStringLiteral("silent.socket"));
  const TSendResult nothing = SendRemoteLine(name, QStringLiteral("status"), 5000);
  EXPECT_EQ(nothing.Outcome, TSendOutcome::NoClock);
  EXPECT_EQ(nothing.Error, QStringLiteral("nothing listens at %1").arg(name));
  // A listener whose event loop never turns: the system queues the connection and its line.
  QLocalServer silent;
  ASSERT_TRUE(silent.listen(name));
  const TSendResult unanswered = SendRemoteLine(name, QStringLiteral("status"), 300);
  EXPECT_EQ(unanswered.Outcome, TSendOutcome::NoAnswer);
  EXPECT_TRUE(unanswered.Answer.isEmpty());
}

}  // namespace
