#include "platform/hotkeys/HotKeyPressQueue.h"

#include <QMetaObject>

#include <cstdio>
#include <utility>

THotKeyPressQueue::THotKeyPressQueue(THandler Handler, size_t Limit)
    : FHandler(std::move(Handler)), FLimit(Limit) {
}

void THotKeyPressQueue::Push(int Number, bool Repeat) {
  if (FPresses.size() >= FLimit) {
    ++FDropped;
    ++FDroppedUnsaid;
    return;
  }
  FPresses.push_back({Number, Repeat});
  Post();
}

void THotKeyPressQueue::Post() {
  if (FPosted) {
    return;
  }
  FPosted = true;
  QMetaObject::invokeMethod(
      &FContext, [this] { HandOver(); }, Qt::QueuedConnection);
}

void THotKeyPressQueue::HandOver() {
  FPosted = false;
  for (size_t handed = 0; handed < kBatch && !FPresses.empty(); ++handed) {
    const TPress press = FPresses.front();
    FPresses.pop_front();
    // A call is posted before the press is handled: if the handler runs a modal loop, that loop hands
    // over the presses that follow.
    if (!FPresses.empty()) {
      Post();
    } else if (FDroppedUnsaid > 0) {
      std::fprintf(
          stderr,
          "tavendry: %lld hot-key presses came faster than the clock could take them and were dropped\n",
          static_cast<long long>(FDroppedUnsaid));
      FDroppedUnsaid = 0;
    }
    FHandler(press.Number, press.Repeat);
  }
}
