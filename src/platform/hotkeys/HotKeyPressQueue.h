#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

// The presses a backend has read, on their way to the user-interface thread. They are handed over from
// the event loop, up to kBatch of them in one call, and only one such call waits in the toolkit's queue at
// a time: a handler that runs a modal loop still gets the presses made meanwhile inside that loop, and a
// storm of presses that the handler cannot keep up with holds at most Limit presses here. Presses beyond
// the limit are dropped and counted, and said on standard error once the queue has run empty again.
class THotKeyPressQueue {
 public:
  using THandler = std::function<void(int Number, bool Repeat)>;

  static constexpr size_t kDefaultLimit = 4096;  // far more than a person presses ahead of the clock
  // Presses handled in one go before the event loop has its turn again (windows repaint, ticks run).
  static constexpr size_t kBatch = 64;

  explicit THotKeyPressQueue(THandler Handler, size_t Limit = kDefaultLimit);
  THotKeyPressQueue(const THotKeyPressQueue&) = delete;
  THotKeyPressQueue& operator=(const THotKeyPressQueue&) = delete;

  void Push(int Number, bool Repeat);

  size_t Waiting() const { return FPresses.size(); }
  // Presses dropped since the queue was made.
  int64_t Dropped() const { return FDropped; }

 private:
  struct TPress {
    int Number;
    bool Repeat;
  };

  void Post();
  void HandOver();

  THandler FHandler;
  size_t FLimit;
  std::deque<TPress> FPresses;
  bool FPosted = false;
  int64_t FDropped = 0;
  int64_t FDroppedUnsaid = 0;
  QObject FContext;  // owns the waiting call: none arrives after the queue is gone
};
