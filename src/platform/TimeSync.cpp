/*
 * Decides whether the system clock is synchronised. Poll asks the kernel reader first and turns to
 * systemd-timedated over the system bus only when the reader gives nothing. The bus connection is
 * made once, on a helper thread, moving FBus from NotTried to Connecting to Ready. Later questions
 * are asynchronous calls, and FPending keeps only one out at a time. Every result goes through
 * Take, which emits Changed only when the state differs.
 */
#include "platform/TimeSync.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QThread>

namespace {

constexpr long kSynchronisedMaxErrorUs = 16'000'000;

}  // namespace

TTimeSyncState KernelTimeSync(const TKernelTimeStatus& Status) {
  TTimeSyncState state;
  // For example, a maximum error of 15 999 999 µs counts as synchronised, while 16 000 000 µs does
  // not.
  state.State =
      Status.MaxErrorUs < kSynchronisedMaxErrorUs ? TSyncState::Synchronised : TSyncState::NotSynchronised;
  state.EstimatedErrorUs = Status.EstimatedErrorUs;
  return state;
}

TTimeSyncWatch::TTimeSyncWatch(TKernelReader Kernel, QObject* Parent)
    : QObject(Parent), FKernel(std::move(Kernel)) {
}

// A connection still being made is waited for a little; one that hangs is left to the end of the program
// rather than holding its exit.
TTimeSyncWatch::~TTimeSyncWatch() {
  if (FConnecting != nullptr) {
    // Dropping the thread's connections to this object keeps the finished handler from running
    // against a watch being destroyed.
    FConnecting->disconnect(this);
    // A thread still running after 2 s is neither deleted nor waited for any longer.
    if (FConnecting->wait(QDeadlineTimer(2000))) {
      delete FConnecting;
    }
  }
}

void TTimeSyncWatch::Poll() {
  if (const std::optional<TTimeSyncState> kernel = FKernel ? FKernel() : std::nullopt) {
    Take(*kernel);
    return;
  }
  AskTimedated();
}

void TTimeSyncWatch::Take(const TTimeSyncState& State) {
  if (State != FState) {
    FState = State;
    emit Changed(FState);
  }
}

void TTimeSyncWatch::AskTimedated() {
  if (FPending != nullptr || FBus == TBus::Connecting) {
    return;  // one question at a time: a service that does not answer is not asked again and again
  }
  if (FBus == TBus::NotTried) {
    FBus = TBus::Connecting;
    // The thread only makes the first use of the shared system bus connection, which may wait, so
    // the main thread's later systemBus() call does not wait.
    FConnecting = QThread::create([] { (void)QDBusConnection::systemBus().isConnected(); });
    connect(FConnecting, &QThread::finished, this, [this] {
      FConnecting->deleteLater();
      FConnecting = nullptr;
      FBus = TBus::Ready;
      AskTimedated();
    });
    FConnecting->start();
    return;
  }
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    // With no bus, the default state is taken.
    Take({});
    return;
  }
  QDBusMessage get = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.freedesktop.timedate1") << QStringLiteral("NTPSynchronized");
  FPending = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
  connect(FPending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* Call) {
    const QDBusPendingReply<QDBusVariant> reply = *Call;
    Call->deleteLater();
    FPending = nullptr;
    TTimeSyncState state;
    if (!reply.isError()) {
      // An error reply leaves the default state.
      state.State = reply.value().variant().toBool() ? TSyncState::Synchronised : TSyncState::NotSynchronised;
    }
    Take(state);
  });
}
