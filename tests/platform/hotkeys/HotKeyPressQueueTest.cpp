// The presses on their way to the user-interface thread: in order, one call at a time, also inside a
// handler's modal loop, and bounded when a storm outruns the handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

#include "platform/hotkeys/HotKeyPressQueue.h"

namespace {

using TPresses = std::vector<std::pair<int, bool>>;

TEST(HotKeyPressQueueTest, PressesArriveInOrderAlsoInsideAHandlersModalLoop) {
  TPresses handled;
  TPresses insideLoop;
  bool inLoop = false;
  THotKeyPressQueue queue([&](int Number, bool Repeat) {
    (inLoop ? insideLoop : handled).emplace_back(Number, Repeat);
    if (Number == 1) {
      // The first press opens a modal window, whose loop runs a while.
      inLoop = true;
      QEventLoop loop;
      QTimer::singleShot(100, &loop, &QEventLoop::quit);
      loop.exec();
      inLoop = false;
    }
  });
  queue.Push(1, false);
  queue.Push(2, true);
  queue.Push(3, false);
  EXPECT_TRUE(handled.empty()) << "handed over before the event loop ran";
  QTest::qWait(10);
  EXPECT_EQ(handled, (TPresses{{1, false}}));
  EXPECT_EQ(insideLoop, (TPresses{{2, true}, {3, false}}));
  EXPECT_EQ(queue.Waiting(), 0u);
}

// A long run of presses is handed over in batches, so that the event loop has its turn in between: the
// windows repaint and the ticks run during a storm.
TEST(HotKeyPressQueueTest, TheEventLoopHasItsTurnBetweenBatches) {
  size_t handled = 0;
  THotKeyPressQueue queue([&](int /*Number*/, bool /*Repeat*/) { ++handled; });
  for (int i = 0; i < 200; ++i) {
    queue.Push(1, false);
  }
  size_t handledBeforeTurn = 0;
  QTimer::singleShot(0, [&] { handledBeforeTurn = handled; });
  QTest::qWait(10);
  EXPECT_EQ(handledBeforeTurn, THotKeyPressQueue::kBatch);
  EXPECT_EQ(handled, 200u);
}

// Beyond its limit the queue drops presses and counts them, and says so once it has run empty; then it
// takes presses again.
TEST(HotKeyPressQueueTest, AStormBeyondTheLimitIsDroppedCountedAndSaidOnce) {
  TPresses handled;
  THotKeyPressQueue queue([&](int Number, bool Repeat) { handled.emplace_back(Number, Repeat); }, 4);
  for (int i = 1; i <= 10; ++i) {
    queue.Push(i, false);
  }
  EXPECT_EQ(queue.Waiting(), 4u);
  EXPECT_EQ(queue.Dropped(), 6);
  testing::internal::CaptureStderr();
  QTest::qWait(10);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tavendry: 6 hot-key presses came faster than the clock could take them and were dropped\n");
  EXPECT_EQ(handled, (TPresses{{1, false}, {2, false}, {3, false}, {4, false}}));

  handled.clear();
  testing::internal::CaptureStderr();
  queue.Push(11, true);
  QTest::qWait(10);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(handled, (TPresses{{11, true}}));
  EXPECT_EQ(queue.Dropped(), 6);
}

}  // namespace
