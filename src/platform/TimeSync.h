#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "core/TimeSyncState.h"

class QDBusPendingCallWatcher;
class QThread;

// The kernel's account of its clock discipline, as adjtimex gives it.
struct TKernelTimeStatus {
  long MaxErrorUs = 0;
  long EstimatedErrorUs = 0;
};

// The rule systemd uses: synchronised while the maximum error is under 16 s. The kernel's unsynchronised
// flag alone is not trusted: chrony leaves it set while it keeps the clock in step.
TTimeSyncState KernelTimeSync(const TKernelTimeStatus& Status);

// Reads the kernel's account of the system clock (adjtimex on Linux; on Windows, whether a time service
// adjusts the clock); nothing where it cannot be read. Never blocks.
std::optional<TTimeSyncState> ReadKernelTimeSync();

// Follows the system clock's synchronisation. Poll, called now and then from a tick that runs anyway,
// reads the kernel's account; where it cannot be read, it asks systemd-timedated (NTPSynchronized) over
// the system bus, asynchronously: an answer that never comes delays nothing. Changed is emitted when the
// state changes. Main thread only.
class TTimeSyncWatch final : public QObject {
  Q_OBJECT

 public:
  using TKernelReader = std::function<std::optional<TTimeSyncState>()>;
  explicit TTimeSyncWatch(TKernelReader Kernel = ReadKernelTimeSync, QObject* Parent = nullptr);
  ~TTimeSyncWatch() override;

  const TTimeSyncState& State() const { return FState; }
  void Poll();

 signals:
  void Changed(const TTimeSyncState& State);

 private:
  void Take(const TTimeSyncState& State);
  void AskTimedated();

  TKernelReader FKernel;
  TTimeSyncState FState;
  // Connecting to the system bus waits for the bus to answer: it is done once, off the main thread.
  enum class TBus { NotTried, Connecting, Ready } FBus = TBus::NotTried;
  QThread* FConnecting = nullptr;
  QDBusPendingCallWatcher* FPending = nullptr;  // the question to timedated on its way, if any
};
