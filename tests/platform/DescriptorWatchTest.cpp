#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/DescriptorWatch.h"

namespace {

// A connected pair of local sockets: what is written into one end is ready to read at the other.
struct TSocketPair {
  TSocketPair() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, Ends.data()), 0);
  }
  ~TSocketPair() {
    for (int end : Ends) {
      if (end >= 0) {
        close(end);
      }
    }
  }
  TSocketPair(const TSocketPair&) = delete;
  TSocketPair& operator=(const TSocketPair&) = delete;

  int Reading() const { return Ends[0]; }
  void Write() const { ASSERT_EQ(write(Ends[1], "x", 1), 1); }
  void Drain() const {
    char bytes[16];
    while (read(Ends[0], bytes, sizeof bytes) > 0) {
    }
  }
  void HangUp() {
    close(Ends[1]);
    Ends[1] = -1;
  }

  std::array<int, 2> Ends{-1, -1};
};

// Runs the event loop for a while and counts the Ready signals of Watch meanwhile.
int ReadyWithin(TDescriptorWatch& Watch, int Ms) {
  int count = 0;
  const auto connection = QObject::connect(&Watch, &TDescriptorWatch::Ready, [&count] { ++count; });
  QTest::qWait(Ms);
  QObject::disconnect(connection);
  return count;
}

TEST(DescriptorWatchTest, TellsWhenThereIsSomethingToReadAndKeepsTellingUntilItIsRead) {
  TSocketPair pair;
  TDescriptorWatch watch(pair.Reading());
  EXPECT_TRUE(watch.IsEnabled());
  EXPECT_EQ(ReadyWithin(watch, 30), 0) << "nothing written, nothing ready";

  pair.Write();
  EXPECT_GE(ReadyWithin(watch, 30), 2) << "ready again while the byte stays unread";

  pair.Drain();
  EXPECT_EQ(ReadyWithin(watch, 30), 0);
}

TEST(DescriptorWatchTest, ADisabledWatchIsSilentAndTellsAgainOnceEnabled) {
  TSocketPair pair;
  TDescriptorWatch watch(pair.Reading());
  watch.SetEnabled(false);
  pair.Write();
  EXPECT_EQ(ReadyWithin(watch, 30), 0);

  watch.SetEnabled(true);
  watch.SetEnabled(true);  // twice is once
  EXPECT_GT(ReadyWithin(watch, 30), 0);
}

TEST(DescriptorWatchTest, APeerThatHangsUpMakesTheWatchReady) {
  TSocketPair pair;
  TDescriptorWatch watch(pair.Reading());
  pair.HangUp();
  EXPECT_GT(ReadyWithin(watch, 30), 0);
}

TEST(DescriptorWatchTest, EachOfSeveralWatchesHearsOfItsOwnDescriptorOnly) {
  TSocketPair first, second, third;
  TDescriptorWatch a(first.Reading()), b(second.Reading()), c(third.Reading());
  second.Write();
  int readyA = 0, readyB = 0, readyC = 0;
  QObject::connect(&a, &TDescriptorWatch::Ready, [&] { ++readyA; });
  QObject::connect(&b, &TDescriptorWatch::Ready, [&] {
    ++readyB;
    second.Drain();
  });
  QObject::connect(&c, &TDescriptorWatch::Ready, [&] { ++readyC; });
  QTest::qWait(30);
  EXPECT_EQ(readyA, 0);
  EXPECT_EQ(readyB, 1) << "read at once, so told once";
  EXPECT_EQ(readyC, 0);
}

// Watches end from a Ready of their own set's delivery: the one that went is not called, and the last
// one going takes the set with it while the set is delivering (the sanitizer build sees any use after).
TEST(DescriptorWatchTest, WatchesDeletedWhileTheirSetDeliversAreNotCalled) {
  TSocketPair first, second;
  auto a = std::make_unique<TDescriptorWatch>(first.Reading());
  auto b = std::make_unique<TDescriptorWatch>(second.Reading());
  int calls = 0;
  // Whichever is told first deletes the other, then itself: no call reaches a deleted watch.
  QObject::connect(a.get(), &TDescriptorWatch::Ready, [&] {
    ++calls;
    b.reset();
    a.reset();
  });
  QObject::connect(b.get(), &TDescriptorWatch::Ready, [&] {
    ++calls;
    a.reset();
    b.reset();
  });
  first.Write();
  second.Write();
  QTest::qWait(30);
  EXPECT_EQ(calls, 1);

  // A set is made anew for the next watch.
  TSocketPair third;
  TDescriptorWatch c(third.Reading());
  third.Write();
  EXPECT_GT(ReadyWithin(c, 30), 0);
}

TEST(DescriptorWatchTest, ADescriptorEpollRefusesIsWatchedAsPollWouldWatchIt) {
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  TDescriptorWatch watch(file.handle());
  EXPECT_TRUE(watch.IsEnabled());
  EXPECT_GT(ReadyWithin(watch, 30), 0) << "a regular file is always ready";
  watch.SetEnabled(false);
  EXPECT_EQ(ReadyWithin(watch, 30), 0);
}

TEST(DescriptorWatchTest, TheSameDescriptorWatchedTwiceTellsBoth) {
  TSocketPair pair;
  TDescriptorWatch first(pair.Reading()), second(pair.Reading());
  pair.Write();
  int readyFirst = 0, readySecond = 0;
  QObject::connect(&first, &TDescriptorWatch::Ready, [&] { ++readyFirst; });
  QObject::connect(&second, &TDescriptorWatch::Ready, [&] { ++readySecond; });
  QTest::qWait(30);
  EXPECT_GT(readyFirst, 0);
  EXPECT_GT(readySecond, 0);
}

// A watch belongs to the thread that made it, and is told in that thread's event loop.
TEST(DescriptorWatchTest, AWatchIsToldOnTheThreadThatMadeIt) {
  TSocketPair pair;
  QThread thread;
  std::atomic<Qt::HANDLE> toldOn{nullptr};
  TDescriptorWatch* watch = nullptr;
  QObject context;
  context.moveToThread(&thread);
  thread.start();
  QMetaObject::invokeMethod(
      &context,
      [&] {
        watch = new TDescriptorWatch(pair.Reading());
        QObject::connect(watch, &TDescriptorWatch::Ready, [&] {
          toldOn = QThread::currentThreadId();
          pair.Drain();
        });
      },
      Qt::BlockingQueuedConnection);
  TDescriptorWatch mainWatch(pair.Reading());  // the main thread's set watches the same descriptor
  mainWatch.SetEnabled(false);
  pair.Write();
  EXPECT_TRUE(QTest::qWaitFor([&] { return toldOn.load() != nullptr; }, 2000));
  Qt::HANDLE threadId = nullptr;
  QMetaObject::invokeMethod(
      &context,
      [&] {
        threadId = QThread::currentThreadId();
        delete watch;
      },
      Qt::BlockingQueuedConnection);
  EXPECT_EQ(toldOn.load(), threadId);
  EXPECT_NE(toldOn.load(), QThread::currentThreadId());
  thread.quit();
  thread.wait();
}

}  // namespace
