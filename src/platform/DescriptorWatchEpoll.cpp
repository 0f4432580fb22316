#include <QDebug>
#include <QSocketNotifier>
#include <QThread>

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/DescriptorWatch.h"

// The epoll set of one thread's watches, under one socket notifier; made by the first watch and closed
// with the last.
class TDescriptorWatchSet final {
 public:
  // This thread's set, made if there is none; null when the system refuses one.
  static TDescriptorWatchSet* OfThisThread() {
    if (ThisThread == nullptr) {
      const int epoll = epoll_create1(EPOLL_CLOEXEC);
      if (epoll >= 0) {
        ThisThread = new TDescriptorWatchSet(epoll);
      }
    }
    return ThisThread;
  }

  TDescriptorWatchSet(const TDescriptorWatchSet&) = delete;
  TDescriptorWatchSet& operator=(const TDescriptorWatchSet&) = delete;

  uint64_t Add(TDescriptorWatch* Watch) {
    const uint64_t key = ++FLastKey;
    FWatches.emplace(key, Watch);
    return key;
  }

  // The thread is left without a set once the last watch is gone. A set delivering (its notifier's
  // signal on the stack, perhaps more than once where a Ready runs a loop of its own) goes when the
  // outermost delivery returns.
  void Remove(uint64_t Key) {
    FWatches.erase(Key);
    if (!FWatches.empty()) {
      return;
    }
    if (ThisThread == this) {
      ThisThread = nullptr;
    }
    if (FDeliveries > 0) {
      FNotifier->setEnabled(false);
      return;
    }
    delete this;
  }

  // 0 or the error of epoll_ctl.
  int Watch(int Descriptor, uint64_t Key, bool Enabled) const {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = Key;
    return epoll_ctl(FEpoll, Enabled ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, Descriptor, &event) == 0 ? 0 : errno;
  }

 private:
  explicit TDescriptorWatchSet(int Epoll)
      : FEpoll(Epoll), FNotifier(new QSocketNotifier(Epoll, QSocketNotifier::Read)) {
    QObject::connect(FNotifier, &QSocketNotifier::activated, [this] { Deliver(); });
  }

  ~TDescriptorWatchSet() {
    delete FNotifier;  // null where it is left to go later
    close(FEpoll);
  }

  // A watch may delete or disable itself or another watch from its Ready: each is looked up by its key as
  // its turn comes, and one gone or disabled by then is passed over.
  void Deliver() {
    epoll_event events[16];
    const int count = epoll_wait(FEpoll, events, 16, 0);
    ++FDeliveries;
    for (int i = 0; i < count && !FWatches.empty(); ++i) {
      const auto found = FWatches.find(events[i].data.u64);
      if (found != FWatches.end() && found->second->IsEnabled()) {
        emit found->second->Ready();
      }
    }
    if (--FDeliveries == 0 && FWatches.empty() && ThisThread != this) {
      FNotifier->deleteLater();  // its signal is still being emitted: it goes once that has returned
      FNotifier = nullptr;
      delete this;
    }
  }

  static thread_local TDescriptorWatchSet* ThisThread;

  int FEpoll;
  QSocketNotifier* FNotifier;
  std::unordered_map<uint64_t, TDescriptorWatch*> FWatches;
  uint64_t FLastKey = 0;
  int FDeliveries = 0;
};

thread_local TDescriptorWatchSet* TDescriptorWatchSet::ThisThread = nullptr;

TDescriptorWatch::TDescriptorWatch(int Descriptor, QObject* Parent)
    : QObject(Parent), FDescriptor(Descriptor) {
  FSet = TDescriptorWatchSet::OfThisThread();
  if (FSet != nullptr) {
    FKey = FSet->Add(this);
  }
  SetEnabled(true);
}

TDescriptorWatch::~TDescriptorWatch() {
  SetEnabled(false);
  if (FSet != nullptr) {
    FSet->Remove(FKey);
  }
}

void TDescriptorWatch::SetEnabled(bool Enabled) {
  Q_ASSERT(thread() == QThread::currentThread());
  if (Enabled == FEnabled) {
    return;
  }
  FEnabled = Enabled;
  if (FSet != nullptr) {
    const int error = FSet->Watch(FDescriptor, FKey, Enabled);
    if (error == 0) {
      return;
    }
    if (!Enabled) {
      // Closed before its watch was deleted: if the open file lives on elsewhere, the set still holds it.
      qWarning("tavendry: a watched descriptor %d was closed before its watch (%s)", FDescriptor,
               std::strerror(error));
      return;
    }
    // A descriptor the set does not take (a regular file, or one watched twice) gets a notifier of its
    // own, which watches it as poll does.
    FSet->Remove(FKey);
    FSet = nullptr;
  }
  if (FNotifier == nullptr) {
    FNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TDescriptorWatch::Ready);
  }
  FNotifier->setEnabled(Enabled);
}
