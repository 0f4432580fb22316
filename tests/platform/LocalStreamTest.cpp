#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QtPrinters.h"
#include "platform/localstream/LocalStream.h"
#include "platform/localstream/LocalStreamClient.h"
#include "platform/localstream/LocalStreamServer.h"

namespace {

using TStatus = TLocalStreamClient::TStatus;

// A socket bound at Path by hand: listening with a queue of Backlog, or with Backlog < 0 closed at once,
// as a program that ended leaves it. Returns the descriptor (or -1 once closed).
int HandMadeSocket(const QString& Path, int Backlog) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(Path);
  std::copy(path.begin(), path.end(), address.sun_path);
  const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  EXPECT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  if (Backlog < 0) {
    close(descriptor);
    return -1;
  }
  EXPECT_EQ(listen(descriptor, Backlog), 0);
  return descriptor;
}

// The permission bits of what is at Path itself (a link is not followed), or -1 when nothing is there.
int ModeOf(const QString& Path, bool* IsSocket = nullptr) {
  struct stat status {};
  if (lstat(QFile::encodeName(Path).constData(), &status) != 0) {
    return -1;
  }
  if (IsSocket != nullptr) {
    *IsSocket = S_ISSOCK(status.st_mode);
  }
  return static_cast<int>(status.st_mode & 07777);
}

// A server of the transport in a directory of its own, the connections it accepted, and blocking clients
// in this same thread: the system queues what they send, and the server gets its turns between steps.
class LocalStreamTest : public ::testing::Test {
 protected:
  std::unique_ptr<TLocalStreamServer> Listening(const QString& Path) {
    std::unique_ptr<TLocalStreamServer> server = CreateLocalStreamServer();
    QString error;
    EXPECT_TRUE(server->Listen(Path, error)) << error.toStdString();
    QObject::connect(server.get(), &TLocalStreamServer::Accepted, server.get(),
                     [this](TLocalStream* Stream) { FAccepted.emplace_back(Stream); });
    return server;
  }
  // The connection the server accepted next, still owned by the server.
  TLocalStream* NextAccepted() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !FAccepted.empty(); }, 5000));
    if (FAccepted.empty()) {
      return nullptr;
    }
    TLocalStream* stream = FAccepted.front();
    FAccepted.pop_front();
    return stream;
  }
  static std::unique_ptr<TLocalStreamClient> Connected(const QString& Path) {
    std::unique_ptr<TLocalStreamClient> client = CreateLocalStreamClient();
    EXPECT_EQ(client->Connect(Path, QDeadlineTimer(5000)), TStatus::Done)
        << client->ErrorText().toStdString();
    return client;
  }
  // Everything the client reads until the server's end closes, reading with the event loop running.
  static QByteArray ReadToEnd(TLocalStreamClient& Client) {
    QByteArray bytes;
    TStatus status = TStatus::Done;
    for (int turn = 0; turn < 10000 && (status == TStatus::Done || status == TStatus::TimedOut); ++turn) {
      status = Client.Read(bytes, QDeadlineTimer(5));
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(status, TStatus::PeerClosed);
    return bytes;
  }

  // Everything in the directory, sockets and hidden files included.
  QStringList Entries() const {
    return QDir(FDirectory.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir FDirectory;
  const QString FPath = FDirectory.filePath(QStringLiteral("clock.socket"));
  std::deque<QPointer<TLocalStream>> FAccepted;
};

TEST_F(LocalStreamTest, WhatIsLeftAtThePathIsReplacedByASocketOnlyTheUserMayOpen) {
  const QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath(QStringLiteral("precious"));
  struct TCase {
    const char* Name;
    std::function<void()> Leave;
  };
  const TCase cases[] = {
      {"nothing", [] {}},
      {"a socket of a program that ended", [&] { HandMadeSocket(FPath, -1); }},
      {"a plain file", [&] { QFile(FPath).open(QIODevice::WriteOnly); }},
      {"a link to a file elsewhere", [&] { QFile::link(target, FPath); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("keep");
    }
    c.Leave();
    {
      const std::unique_ptr<TLocalStreamServer> server = Listening(FPath);
      bool isSocket = false;
      const int mode = ModeOf(FPath, &isSocket);
      EXPECT_TRUE(isSocket);
      EXPECT_EQ(mode & 0600, 0600);  // the user reads and writes
      EXPECT_EQ(mode & 0077, 0);     // no one else may
      // Nothing made on the way stays beside it, and a linked file is left as it was.
      EXPECT_EQ(Entries(), QStringList{QStringLiteral("clock.socket")});
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), "keep");

      const std::unique_ptr<TLocalStreamClient> client = Connected(FPath);
      EXPECT_EQ(client->Write("hello", QDeadlineTimer(5000)), TStatus::Done);
      TLocalStream* stream = NextAccepted();
      ASSERT_NE(stream, nullptr);
      EXPECT_TRUE(QTest::qWaitFor([&] { return stream->Read(100) == "hello"; }, 5000));
    }
    EXPECT_EQ(ModeOf(FPath), -1) << "the socket file outlived its server";
  }
}

TEST_F(LocalStreamTest, AServerThatCannotHaveThePathSaysWhyAndLeavesNothing) {
  struct TCase {
    const char* Name;
    QString Path;
  };
  const TCase cases[] = {
      {"a directory there", FPath},
      {"longer than a socket address holds", FDirectory.filePath(QString(120, u'x'))},
  };
  ASSERT_TRUE(QDir().mkdir(FPath));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::unique_ptr<TLocalStreamServer> server = CreateLocalStreamServer();
    QString error;
    EXPECT_FALSE(server->Listen(c.Path, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("clock.socket")});
  }
}

TEST_F(LocalStreamTest, AServerThatEndsTakesOnlyItsOwnSocketFileWithIt) {
#ifndef __linux__
  GTEST_SKIP() << "QLocalServer removes whatever is at the path it listened at";
#endif
  auto first = Listening(FPath);
  const std::unique_ptr<TLocalStreamServer> second = Listening(FPath);
  first.reset();
  ASSERT_NE(ModeOf(FPath), -1) << "the first server removed the second one's socket";
  const std::unique_ptr<TLocalStreamClient> client = Connected(FPath);
  EXPECT_NE(NextAccepted(), nullptr);
}

TEST_F(LocalStreamTest, BytesThatComeInPiecesArriveWholeInOrderAndNoMoreThanTheBufferIsKept) {
  const std::unique_ptr<TLocalStreamServer> server = Listening(FPath);
  const std::unique_ptr<TLocalStreamClient> client = Connected(FPath);
  TLocalStream* stream = NextAccepted();
  ASSERT_NE(stream, nullptr);
  stream->SetReadBufferSize(16);
  int readyReads = 0;
  QObject::connect(stream, &TLocalStream::ReadyRead, stream, [&] { ++readyReads; });

  // A character's bytes split between two pieces, the pieces apart in time.
  QByteArray sent = "target-set \xc3";
  ASSERT_EQ(client->Write(sent, QDeadlineTimer(5000)), TStatus::Done);
  ASSERT_TRUE(QTest::qWaitFor([&] { return readyReads == 1; }, 5000));
  QByteArray received = stream->Read(1000);
  EXPECT_EQ(received, sent);
  const QByteArray rest = "\xa9\n" + QByteArray(200, 'x');
  ASSERT_EQ(client->Write(rest, QDeadlineTimer(5000)), TStatus::Done);
  sent += rest;
  // The rest waits in the system while the buffer is full; each read makes room for the next bytes.
  for (int turn = 0; turn < 1000 && received.size() < sent.size(); ++turn) {
    QTest::qWait(2);
    const QByteArray part = stream->Read(1000);
    EXPECT_LE(part.size(), 16);
    received += part;
  }
  EXPECT_GE(readyReads, 2);
  EXPECT_EQ(received, sent);
}

TEST_F(LocalStreamTest, ALargeAnswerToASlowReaderLeavesTheLoopRunningAndArrivesWhole) {
  const std::unique_ptr<TLocalStreamServer> server = Listening(FPath);
  const std::unique_ptr<TLocalStreamClient> client = Connected(FPath);
  TLocalStream* stream = NextAccepted();
  ASSERT_NE(stream, nullptr);
  int disconnected = 0;
  QObject::connect(stream, &TLocalStream::Disconnected, stream, [&] { ++disconnected; });
  QByteArray answer(4 << 20, '\0');
  for (qsizetype i = 0; i < answer.size(); ++i) {
    answer[i] = static_cast<char>('a' + i % 23);
  }
  stream->Write(answer);
  stream->CloseAfterWrites();
  EXPECT_GT(stream->BytesToWrite(), 0);  // more than the system holds: the rest waits for the reader
  // While the reader takes nothing, the loop runs on and the connection stays.
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, 5000));
  EXPECT_EQ(disconnected, 0);
  // The reader takes it in its own time; the end comes after the last byte.
  EXPECT_EQ(ReadToEnd(*client), answer);
  EXPECT_TRUE(QTest::qWaitFor([&] { return disconnected == 1; }, 5000));
}

TEST_F(LocalStreamTest, APeerThatHangsUpIsNoticedOnceWhateverWasWaiting) {
  struct TCase {
    const char* Name;
    QByteArray Request;
    qsizetype AnswerBefore;  // bytes written to the peer before it hangs up
    qsizetype AnswerAfter;   // and after, before the loop has seen it go
  };
  const TCase cases[] = {
      {"silent", "", 0, 0},
      {"answered once gone", "status\n", 0, 100},
      {"while its large answer goes out", "status\n", 4 << 20, 0},
  };
  const std::unique_ptr<TLocalStreamServer> server = Listening(FPath);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto client = Connected(FPath);
    QPointer<TLocalStream> stream = NextAccepted();
    ASSERT_NE(stream, nullptr);
    int disconnected = 0;
    QObject::connect(stream, &TLocalStream::Disconnected, stream, [&] { ++disconnected; });
    QObject::connect(stream, &TLocalStream::Disconnected, stream, &QObject::deleteLater);
    if (!c.Request.isEmpty()) {
      EXPECT_EQ(client->Write(c.Request, QDeadlineTimer(5000)), TStatus::Done);
      EXPECT_TRUE(QTest::qWaitFor([&] { return stream->Read(100) == c.Request; }, 5000));
    }
    stream->Write(QByteArray(c.AnswerBefore, 'x'));
    client.reset();
    // No signal ends the process for writing to a peer that is gone, and the connection is freed.
    stream->Write(QByteArray(c.AnswerAfter, 'x'));
    stream->CloseAfterWrites();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stream.isNull(); }, 5000));
    EXPECT_EQ(disconnected, 1);
  }
}

TEST_F(LocalStreamTest, TheClientGivesUpAtItsDeadlineWhenNothingAnswers) {
  // Nothing there, or nothing that listens.
  EXPECT_EQ(CreateLocalStreamClient()->Connect(FPath, QDeadlineTimer(5000)), TStatus::NothingListens);
  HandMadeSocket(FPath, -1);
  EXPECT_EQ(CreateLocalStreamClient()->Connect(FPath, QDeadlineTimer(5000)), TStatus::NothingListens);
  QFile::remove(FPath);

  // A listener that takes no connection, its queue full.
  const int full = HandMadeSocket(FPath, 0);
  std::vector<std::unique_ptr<TLocalStreamClient>> queued;
  TStatus status = TStatus::Done;
  while (status == TStatus::Done && queued.size() < 10) {
    queued.push_back(CreateLocalStreamClient());
    status = queued.back()->Connect(FPath, QDeadlineTimer(200));
  }
  EXPECT_EQ(status, TStatus::TimedOut) << queued.back()->ErrorText().toStdString();
  close(full);
  QFile::remove(FPath);

  // A server that takes the request and never answers.
  const std::unique_ptr<TLocalStreamServer> server = Listening(FPath);
  const std::unique_ptr<TLocalStreamClient> client = Connected(FPath);
  EXPECT_EQ(client->Write("status\n", QDeadlineTimer(5000)), TStatus::Done);
  QByteArray answer;
  EXPECT_EQ(client->Read(answer, QDeadlineTimer(200)), TStatus::TimedOut);
  EXPECT_TRUE(answer.isEmpty());
}

// A socket another user listens on, put where this user's clock would be (as in a folder that others may
// write in), is not spoken to. Needs root, to be the other user in a child process.
TEST_F(LocalStreamTest, TheClientSpeaksOnlyToAListenerOfItsOwnUser) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to listen as another user";
  }
  ASSERT_EQ(chmod(QFile::encodeName(FDirectory.path()).constData(), 0777), 0);
  const QByteArray path = QFile::encodeName(FPath);
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // nobody: binds, listens, says so, and waits to be told to end
    char byte = 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool listening =
        setgid(65534) == 0 && setuid(65534) == 0 &&
        bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(descriptor, 4) == 0;
    byte = listening ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    _exit(0);
  }
  char listening = 0;
  ASSERT_EQ(read(ready[0], &listening, 1), 1);
  ASSERT_EQ(listening, 1);
  const std::unique_ptr<TLocalStreamClient> client = CreateLocalStreamClient();
  EXPECT_EQ(client->Connect(FPath, QDeadlineTimer(5000)), TStatus::Failed);
  EXPECT_EQ(client->ErrorText(), QStringLiteral("the socket belongs to another user"));
  EXPECT_EQ(client->Write("status\n", QDeadlineTimer(1000)), TStatus::Failed);  // nothing was kept open
  const char end = 0;
  (void)!write(done[1], &end, 1);
  int status = 0;
  waitpid(child, &status, 0);
  for (const int descriptor : {ready[0], ready[1], done[0], done[1]}) {
    close(descriptor);
  }
}

}  // namespace
