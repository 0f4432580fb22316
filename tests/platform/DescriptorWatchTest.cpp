#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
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

// Whether the watch has a socket notifier of its own rather than a place in its thread's shared set.
bool HasOwnNotifier(const TDescriptorWatch& Watch) {
  return !Watch.findChildren<QSocketNotifier*>().isEmpty();
}

// The descriptors this process holds.
int OpenDescriptors() {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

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
  EXPECT_FALSE(HasOwnNotifier(watch)) << "a socket is watched in the shared set";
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
  EXPECT_TRUE(HasOwnNotifier(watch));
  EXPECT_GT(ReadyWithin(watch, 30), 0) << "a regular file is always ready";
  watch.SetEnabled(false);
  EXPECT_EQ(ReadyWithin(watch, 30), 0);
}

TEST(DescriptorWatchTest, TheSameDescriptorWatchedTwiceTellsBoth) {
  TSocketPair pair;
  TDescriptorWatch first(pair.Reading()), second(pair.Reading());
  EXPECT_FALSE(HasOwnNotifier(first));
  EXPECT_TRUE(HasOwnNotifier(second)) << "the set holds a descriptor once";
  pair.Write();
  int readyFirst = 0, readySecond = 0;
  QObject::connect(&first, &TDescriptorWatch::Ready, [&] { ++readyFirst; });
  QObject::connect(&second, &TDescriptorWatch::Ready, [&] { ++readySecond; });
  QTest::qWait(30);
  EXPECT_GT(readyFirst, 0);
  EXPECT_GT(readySecond, 0);
}

TEST(DescriptorWatchTest, AWatchDisabledByAnotherInTheSameDeliveryIsNotCalled) {
  TSocketPair first, second;
  TDescriptorWatch a(first.Reading()), b(second.Reading());
  int calls = 0;
  QObject::connect(&a, &TDescriptorWatch::Ready, [&] {
    ++calls;
    b.SetEnabled(false);
    a.SetEnabled(false);
  });
  QObject::connect(&b, &TDescriptorWatch::Ready, [&] {
    ++calls;
    a.SetEnabled(false);
    b.SetEnabled(false);
  });
  first.Write();
  second.Write();
  QTest::qWait(30);
  EXPECT_EQ(calls, 1);
}

// A Ready that runs an event loop of its own (a message box) while its set delivers: the set delivers
// again inside it, and the last watch going afterwards takes the set and its descriptor with it only once
// the outer delivery is done (the sanitizer build sees any use after).
TEST(DescriptorWatchTest, TheSetOutlivesADeliveryThatRunsALoopOfItsOwn) {
  const int before = OpenDescriptors();
  {
    TSocketPair first, second;
    auto outer = std::make_unique<TDescriptorWatch>(first.Reading());
    auto inner = std::make_unique<TDescriptorWatch>(second.Reading());
    bool innerTold = false;
    QObject::connect(inner.get(), &TDescriptorWatch::Ready, [&] {
      innerTold = true;
      inner.reset();
    });
    QObject::connect(outer.get(), &TDescriptorWatch::Ready, [&] {
      first.Drain();
      second.Write();
      QTest::qWait(30);  // the loop inside: the inner watch is told, and goes
      outer.reset();     // the last watch
    });
    first.Write();
    EXPECT_TRUE(QTest::qWaitFor([&] { return outer == nullptr; }, 2000));
    EXPECT_TRUE(innerTold);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(OpenDescriptors(), before) << "the set's epoll descriptor is closed with its last watch";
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
  // The main thread has a set of its own: its watch is told on the main thread.
  TSocketPair mainPair;
  TDescriptorWatch mainWatch(mainPair.Reading());
  EXPECT_FALSE(HasOwnNotifier(mainWatch));
  Qt::HANDLE mainToldOn = nullptr;
  QObject::connect(&mainWatch, &TDescriptorWatch::Ready, [&] {
    mainToldOn = QThread::currentThreadId();
    mainPair.Drain();
  });
  pair.Write();
  mainPair.Write();
  EXPECT_TRUE(QTest::qWaitFor([&] { return toldOn.load() != nullptr && mainToldOn != nullptr; }, 2000));
  EXPECT_EQ(mainToldOn, QThread::currentThreadId());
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
