#include <QSocketNotifier>

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>

#include "platform/DescriptorWatch.h"

namespace {

// The epoll set of one thread's watches, under one socket notifier; made by the first watch and closed
// with the last.
class TWatchSet final {
 public:
  // This thread's set, made if asked and there is none; null when the system refuses one.
  static TWatchSet* OfThisThread(bool Make) {
    if (ThisThread == nullptr && Make) {
      const int epoll = epoll_create1(EPOLL_CLOEXEC);
      if (epoll >= 0) {
        ThisThread = new TWatchSet(epoll);
      }
    }
    return ThisThread;
  }

  TWatchSet(const TWatchSet&) = delete;
  TWatchSet& operator=(const TWatchSet&) = delete;

  uint64_t Add(TDescriptorWatch* Watch) {
    const uint64_t key = ++FLastKey;
    FWatches.emplace(key, Watch);
    return key;
  }

  // The thread is left without a set once the last watch is gone.
  void Remove(uint64_t Key) {
    FWatches.erase(Key);
    if (!FWatches.empty()) {
      return;
    }
    ThisThread = nullptr;
    if (FDelivering) {
      FNotifier->setEnabled(false);
      FNotifier->deleteLater();  // its signal is being emitted: it goes once that has returned
      FNotifier = nullptr;
      FOrphaned = true;  // and the set with it, when Deliver ends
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
  explicit TWatchSet(int Epoll)
      : FEpoll(Epoll), FNotifier(new QSocketNotifier(Epoll, QSocketNotifier::Read)) {
    QObject::connect(FNotifier, &QSocketNotifier::activated, [this] { Deliver(); });
  }

  ~TWatchSet() {
    delete FNotifier;
    close(FEpoll);
  }

  // A watch may delete itself or another watch from its Ready: each is looked up by its key as its turn
  // comes, and one gone by then is passed over.
  void Deliver() {
    epoll_event events[16];
    const int count = epoll_wait(FEpoll, events, 16, 0);
    FDelivering = true;
    for (int i = 0; i < count && !FOrphaned; ++i) {
      const auto found = FWatches.find(events[i].data.u64);
      if (found != FWatches.end()) {
        emit found->second->Ready();
      }
    }
    FDelivering = false;
    if (FOrphaned) {
      delete this;
    }
  }

  static thread_local TWatchSet* ThisThread;

  int FEpoll;
  QSocketNotifier* FNotifier;
  std::unordered_map<uint64_t, TDescriptorWatch*> FWatches;
  uint64_t FLastKey = 0;
  bool FDelivering = false;
  bool FOrphaned = false;
};

thread_local TWatchSet* TWatchSet::ThisThread = nullptr;

}  // namespace

TDescriptorWatch::TDescriptorWatch(int Descriptor, QObject* Parent)
    : QObject(Parent), FDescriptor(Descriptor) {
  if (TWatchSet* set = TWatchSet::OfThisThread(true)) {
    FKey = set->Add(this);
  }
  SetEnabled(true);
}

TDescriptorWatch::~TDescriptorWatch() {
  SetEnabled(false);
  if (FKey != 0) {
    if (TWatchSet* set = TWatchSet::OfThisThread(false)) {
      set->Remove(FKey);
    }
  }
}

void TDescriptorWatch::SetEnabled(bool Enabled) {
  if (Enabled == FEnabled) {
    return;
  }
  FEnabled = Enabled;
  if (FNotifier == nullptr && FKey != 0) {
    TWatchSet* set = TWatchSet::OfThisThread(false);
    const int error = set->Watch(FDescriptor, FKey, Enabled);
    // A descriptor the set does not take (a regular file, or one watched twice) gets a notifier of its
    // own, which watches it as poll does.
    if (error == 0 || !Enabled) {
      return;
    }
    set->Remove(FKey);
    FKey = 0;
  }
  if (FNotifier == nullptr) {
    FNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TDescriptorWatch::Ready);
  }
  FNotifier->setEnabled(Enabled);
}
