#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteServer.h"

namespace {

// The server with short limits on a socket of its own, and clients in this same thread: they never
// block, so the server gets its turns between them.
class RemoteServerTest : public TAppFixture {
 protected:
  RemoteServerTest()
      : FControl(Model(), Operations(), App().HotKeys(), [this] { App().Raise(); }),
        FServer(FControl, {3, 300, 5000}),
        FName(FDirectory.filePath("clock.socket")) {
    QString error;
    EXPECT_TRUE(FServer.Listen(FName, error)) << error.toStdString();
  }

  std::unique_ptr<QLocalSocket> Connect() {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(FName);
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QLocalSocket::ConnectedState; }, 5000));
    return socket;
  }
  // What the server says before it closes the connection (empty when it closed without a word).
  static QByteArray AnswerOf(QLocalSocket& Socket) {
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
          answer += Socket.readAll();
          return Socket.state() == QLocalSocket::UnconnectedState;
        },
        5000);
    return answer + Socket.readAll();
  }
  QByteArray Exchange(const QByteArray& Bytes) {
    const std::unique_ptr<QLocalSocket> socket = Connect();
    socket->write(Bytes);
    return AnswerOf(*socket);
  }

  TRemoteControl FControl;
  TRemoteServer FServer;
  QTemporaryDir FDirectory;
  QString FName;
};

struct TExchange {
  const char* Name;
  QByteArray Request;
  QByteArray AnswerStart;
};

TEST_F(RemoteServerTest, EachRequestGetsOneAnswerLineGoodOrBad) {
  const TExchange cases[] = {
      {"good", "timer\n", "ok\n"},
      {"good with CR LF", "status\r\n", "ok\tmode=timer\t"},
      {"only the first line counts", "clock\nbogus\n", "ok\n"},
      {"unknown", "bogus\n", "error\tunknown command 'bogus'"},
      {"empty line", "\n", "error\tno command given"},
      {"longest", QByteArray("status") + QByteArray(1018, ' ') + '\n', "ok\tmode=clock\t"},
      {"one byte too long", QByteArray("status") + QByteArray(1019, ' ') + '\n',
       "error\trequest longer than 1024"},
      {"long without end", QByteArray(5000, 'x'), "error\trequest longer than 1024"},
      {"long with end", QByteArray(5000, 'x') + '\n', "error\trequest longer than 1024"},
      {"not UTF-8", "key f\xff\xfe\n", "error\tthe request is no UTF-8 text"},
      {"a NUL", QByteArray("status\0\n", 8), "error\tthe request is no UTF-8 text"},
      {"half a line, then silence", "stat", "error\tno whole request line in time"},
      {"after all that", "status\n", "ok\tmode=clock\t"},
  };
  for (const TExchange& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray answer = Exchange(c.Request);
    EXPECT_TRUE(answer.startsWith(c.AnswerStart)) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith('\n'));
    EXPECT_EQ(answer.count('\n'), 1);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return FServer.OpenConnections() == 0; }, 5000));
}

TEST_F(RemoteServerTest, TheClockTicksOnWhileAClientSitsOnHalfALine) {
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StartKey");
  const std::unique_ptr<QLocalSocket> idle = Connect();
  idle->write("sta");
  const int64_t before = Model().TimerMs();
  // Meanwhile the timer ticks and other clients are answered.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Model().TimerMs() >= before + 200; }, 5000));
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\t"));
  EXPECT_TRUE(AnswerOf(*idle).startsWith("error\tno whole request line in time"));
}

TEST_F(RemoteServerTest, AFloodOfConnectionsMakesRoomOldestFirstAndTheNextRequestIsAnswered) {
  // A server of its own whose clients have long enough to bring their lines while the flood comes in.
  TRemoteServer server(FControl, {3, 3000, 5000});
  QString error;
  FName = FDirectory.filePath("flood.socket");
  ASSERT_TRUE(server.Listen(FName, error)) << error.toStdString();
  std::vector<std::unique_ptr<QLocalSocket>> flood;
  for (int i = 0; i < 20; ++i) {
    flood.push_back(Connect());
  }
  QList<QByteArray> answers;
  for (const auto& socket : flood) {
    answers << AnswerOf(*socket).left(20);
  }
  // Each newcomer took the place of the oldest that had brought nothing; the last three waited for
  // their lines.
  const QByteArray busy = RemoteBusyAnswer().left(20);
  const QByteArray timedOut = RemoteErrorAnswer(QStringLiteral("no whole request line in time")).left(20);
  EXPECT_EQ(answers, QList<QByteArray>(17, busy) + QList<QByteArray>(3, timedOut));
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }, 5000));
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\t"));
}

TEST_F(RemoteServerTest, ClientsThatHangOnCannotKeepAGoodRequestOut) {
  // Deadlines far off: whatever is closed here is closed for what it sent, not for its time.
  TRemoteServer server(FControl, {3, 60000, 60000});
  QString error;
  FName = FDirectory.filePath("patient.socket");
  ASSERT_TRUE(server.Listen(FName, error)) << error.toStdString();
  std::vector<std::unique_ptr<QLocalSocket>> halves;
  const auto hangOn = [&](const char* Half) {
    halves.push_back(Connect());
    halves.back()->write(Half);
    halves.back()->flush();
    const int places = std::min(static_cast<int>(halves.size()), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == places; }, 5000));
  };
  for (const char* half : {"sta", "tim", "clo"}) {
    hangOn(half);
  }
  // Every place is taken: a good request takes the place of the oldest half line, which is told to
  // try again; the others hang on.
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\tmode=clock\t"));
  EXPECT_EQ(AnswerOf(*halves[0]), RemoteBusyAnswer());
  EXPECT_EQ(halves[1]->state(), QLocalSocket::ConnectedState);
  EXPECT_EQ(halves[2]->state(), QLocalSocket::ConnectedState);
  // Once all are taken again, the next good one takes the next oldest place.
  hangOn("rai");
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\tmode=clock\t"));
  EXPECT_EQ(AnswerOf(*halves[1]), RemoteBusyAnswer());
  EXPECT_EQ(halves[2]->state(), QLocalSocket::ConnectedState);
  EXPECT_EQ(halves[3]->state(), QLocalSocket::ConnectedState);

  // Junk and oversize lines are closed as soon as their bytes arrive, before any line end.
  const TExchange junk[] = {
      {"bytes that are no UTF-8", "key f\xff", "error\tthe request is no UTF-8 text\n"},
      {"a NUL", QByteArray("sta\0", 4), "error\tthe request is no UTF-8 text\n"},
      {"longer than a line", QByteArray(kRemoteMaxRequest + 2, 'x'),
       "error\trequest longer than 1024 bytes\n"},
  };
  for (const TExchange& c : junk) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Exchange(c.Request), c.AnswerStart);
  }
  // A character whose bytes come apart is no junk: the rest completes it.
  const std::unique_ptr<QLocalSocket> split = Connect();
  split->write("target-set \xc3");
  split->flush();
  QTest::qWait(100);
  split->write("\xa9\n");
  EXPECT_TRUE(AnswerOf(*split).startsWith("error\t'\xc3\xa9' is no time"));
  EXPECT_EQ(halves[2]->state(), QLocalSocket::ConnectedState);
}

TEST_F(RemoteServerTest, AClientThatLeavesBeforeItsAnswerCostsNothing) {
  {
    const std::unique_ptr<QLocalSocket> socket = Connect();
    socket->write("key f2\n");
    socket->flush();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Model().Mode() == TClockMode::Timer; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return FServer.OpenConnections() == 0; }, 5000));
  EXPECT_TRUE(Exchange("status\n").startsWith("ok\tmode=timer"));
}

TEST_F(RemoteServerTest, ASocketLeftBehindIsReplacedAndOnlyTheUserMayOpenIt) {
  TRemoteServer second(FControl);
  QString error;
  // What a clock that ended leaves: the path exists, nothing listens.
  const QString stale = FDirectory.filePath("stale.socket");
  {
    QLocalServer gone;
    ASSERT_TRUE(gone.listen(stale));
    gone.close();
    QFile(stale).open(QIODevice::WriteOnly);
  }
  EXPECT_TRUE(second.Listen(stale, error)) << error.toStdString();
  EXPECT_EQ(QFileInfo(stale).permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

}  // namespace
