#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;
class TDescriptorWatchSet;

// Tells when a descriptor has something to read (or has hung up), on the thread that made the watch,
// like a reading socket notifier. On Linux every watch of a thread shares one epoll set, which the event
// loop polls as one descriptor: a loop that wakes 66 times a second pays for that one descriptor at each
// wake-up instead of for each watched one. Meant for descriptors that are seldom ready (a listening
// socket, a connection for hot keys, the signal pipe); a descriptor ready at nearly every wake-up (the
// tick's timerfd) is cheaper under a notifier of its own. Elsewhere each watch is a socket notifier.
//
// The watch is level-triggered: Ready comes again while the descriptor stays readable. Use it on the
// thread that made it only, and delete it before closing its descriptor.
class TDescriptorWatch final : public QObject {
  Q_OBJECT

 public:
  // Watching from the start.
  explicit TDescriptorWatch(int Descriptor, QObject* Parent = nullptr);
  ~TDescriptorWatch() override;
  TDescriptorWatch(const TDescriptorWatch&) = delete;
  TDescriptorWatch& operator=(const TDescriptorWatch&) = delete;

  bool IsEnabled() const { return FEnabled; }
  void SetEnabled(bool Enabled);

 signals:
  void Ready();

 private:
  int FDescriptor;
  bool FEnabled = false;
  TDescriptorWatchSet* FSet = nullptr;   // the set of the thread that made the watch, while it is in one
  uint64_t FKey = 0;                     // the watch's number in that set, never reused
  QSocketNotifier* FNotifier = nullptr;  // where the watch has a notifier of its own
};
