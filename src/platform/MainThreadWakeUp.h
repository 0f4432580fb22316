#pragma once

#include <QObject>

#include <atomic>

class TDescriptorWatch;
class QTimer;

// Wakes the main thread from a thread that may not lock, allocate or call the toolkit (the audio
// library's): Notify only writes a counter, and Woken follows on the main thread, once for any number of
// notifications since the previous one. On Linux an eventfd watched by the event loop (no wake-up while
// nothing is notified); elsewhere a flag looked at every few milliseconds while watching.
class TMainThreadWakeUp final : public QObject {
  Q_OBJECT

 public:
  explicit TMainThreadWakeUp(QObject* Parent = nullptr);
  ~TMainThreadWakeUp() override;
  TMainThreadWakeUp(const TMainThreadWakeUp&) = delete;
  TMainThreadWakeUp& operator=(const TMainThreadWakeUp&) = delete;

  // Any thread, lock-free; Context is a TMainThreadWakeUp (for a C callback).
  static void Notify(void* Context) noexcept;

 signals:
  void Woken();

 private:
  void Drain();

  int FEventFd = -1;
  TDescriptorWatch* FWatch = nullptr;
  QTimer* FPoll = nullptr;
  std::atomic<bool> FPending{false};
};
