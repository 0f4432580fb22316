/*
 * Turns Notify calls from any thread into a Woken signal on this object's thread. Notify sets an
 * atomic flag and, on Linux, adds to an eventfd. The descriptor watch, or a 5 ms precise timer
 * where eventfd is unavailable, calls Drain. Drain empties the eventfd and emits Woken only when
 * the flag was set.
 */
#include "platform/MainThreadWakeUp.h"

#include "platform/DescriptorWatch.h"

#include <QTimer>

#ifdef __linux__
#include <sys/eventfd.h>
#include <unistd.h>
#endif

TMainThreadWakeUp::TMainThreadWakeUp(QObject* Parent) : QObject(Parent) {
#ifdef __linux__
  FEventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (FEventFd >= 0) {
    FWatch = new TDescriptorWatch(FEventFd, this);
    connect(FWatch, &TDescriptorWatch::Ready, this, &TMainThreadWakeUp::Drain);
    return;
  }
#endif
  FPoll = new QTimer(this);
  FPoll->setTimerType(Qt::PreciseTimer);
  connect(FPoll, &QTimer::timeout, this, &TMainThreadWakeUp::Drain);
  FPoll->start(5);
}

TMainThreadWakeUp::~TMainThreadWakeUp() {
#ifdef __linux__
  if (FEventFd >= 0) {
    delete FWatch;
    close(FEventFd);
  }
#endif
}

void TMainThreadWakeUp::Notify(void* Context) noexcept {
  auto* self = static_cast<TMainThreadWakeUp*>(Context);
  // The flag is set before the eventfd write, so the Drain that the write wakes finds it set.
  self->FPending.store(true, std::memory_order_release);
#ifdef __linux__
  if (self->FEventFd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(self->FEventFd, &one, sizeof one);
  }
#endif
}

void TMainThreadWakeUp::Drain() {
#ifdef __linux__
  if (FEventFd >= 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(FEventFd, &count, sizeof count);
  }
#endif
  // The exchange reads and clears the flag in one step: notifications that arrive together give
  // one Woken, and one that arrives after the exchange sets the flag for the next Drain.
  if (FPending.exchange(false, std::memory_order_acq_rel)) {
    emit Woken();
  }
}
