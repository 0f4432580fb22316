// Hot keys served by the desktop through the XDG desktop portal's GlobalShortcuts interface, on a Wayland
// session, where the X11 key grabs made through XWayland see no key while a Wayland window has the focus.
// The keys are bound by their ids; the user may choose other triggers in the desktop's settings, and an
// activated id runs its key's number. Every call to the portal is asynchronous: until the portal has
// bound the keys, and whenever it cannot (none, the user declined, it went away), the window system's
// grabs serve them as before. The portal's name is watched: when it comes back, the keys are bound again.
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/portal/DBusSignalReceiver.h"
#include "platform/hotkeys/portal/PortalBinding.h"
#include "platform/hotkeys/portal/PortalShortcutList.h"
#include "platform/hotkeys/portal/PortalShortcuts.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString kRegistryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
// The desktop file id under which a program that is not sandboxed is known to the portal.
const QString kAppId = QStringLiteral(TAVENDRY_APP_ID);
// After this long without an answer the fallback is said to serve meanwhile.
constexpr int kWaitSeconds = 5;

bool WaylandSession() {
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// Whether a session bus can be reached without starting one: libdbus would otherwise launch a bus of its
// own through X11, and wait for it.
bool SessionBusKnown() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    return true;
  }
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtimeDir.isEmpty() && QFileInfo::exists(QDir(runtimeDir).filePath(QStringLiteral("bus")));
}

std::vector<TPortalBoundShortcut> BoundShortcuts(const QVariant& Shortcuts) {
  std::vector<TPortalBoundShortcut> bound;
  if (!Shortcuts.canConvert<QDBusArgument>()) {
    return bound;
  }
  for (const TPortalShortcutEntry& entry : qdbus_cast<TPortalShortcutList>(Shortcuts)) {
    bound.push_back({entry.Id.toStdString(),
                     entry.Properties.value(QStringLiteral("trigger_description")).toString().toStdString()});
  }
  return bound;
}

// An object path as the portal sends it: typed as one, or (session_handle) as a string.
QString PathText(const QVariant& Value) {
  return Value.userType() == qMetaTypeId<QDBusObjectPath>() ? Value.value<QDBusObjectPath>().path()
                                                            : Value.toString();
}

class TPortalGlobalHotKeys final : public TGlobalHotKeys, private TPortalBindingEffects {
 public:
  explicit TPortalGlobalHotKeys(std::unique_ptr<TGlobalHotKeys> Fallback) : FFallback(std::move(Fallback)) {
    FFallback->OnHotKey = [this](int number) {
      if (OnHotKey) {
        OnHotKey(number);
      }
    };
    FFallback->OnHotKeyRepeat = [this](int number) {
      if (OnHotKeyRepeat) {
        OnHotKeyRepeat(number);
      }
    };
  }

  ~TPortalGlobalHotKeys() override {
    if (FBinding && !FBinding->Session().empty() && FBus) {
      // Fire and forget: the portal drops the session's shortcuts.
      FBus->send(QDBusMessage::createMethodCall(kPortalService, QString::fromStdString(FBinding->Session()),
                                                kSessionInterface, QStringLiteral("Close")));
    }
  }

  void Describe(int Number, const std::string& Name, const std::string& Description) override {
    TEntry& entry = EntryOf(Number);
    entry.Name = Name;
    entry.Description = Description;
  }

  // Reserves the key with the fallback now and asks the portal once every key is known (at the next
  // turn of the event loop); the key counts as had either way, as the portal may serve it. What serves
  // the keys, and which the desktop refused, is said on standard error once the portal answers.
  bool Register(int Number, const THotKeyCombination& Combination) override {
    if (Number <= 0) {
      return false;
    }
    TEntry& entry = EntryOf(Number);
    entry.Combination = Combination;
    entry.Registered = true;
    entry.InFallback = FFallback->Register(Number, Combination);
    if (!FStartQueued) {
      FStartQueued = true;
      QMetaObject::invokeMethod(
          &FContext, [this] { Begin(); }, Qt::QueuedConnection);
    }
    return true;
  }

  void Unregister(int Number) override {
    const auto entry =
        std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Number == Number; });
    if (entry == FEntries.end()) {
      return;
    }
    if (entry->InFallback) {
      FFallback->Unregister(Number);
    }
    FEntries.erase(entry);
  }

 private:
  struct TEntry {
    int Number = 0;
    THotKeyCombination Combination{};
    std::string Name;
    std::string Description;
    bool Registered = false;
    bool InFallback = false;  // the window system's grab holds it
  };

  TEntry& EntryOf(int Number) {
    const auto entry =
        std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Number == Number; });
    if (entry != FEntries.end()) {
      return *entry;
    }
    FEntries.push_back({});
    FEntries.back().Number = Number;
    return FEntries.back();
  }

  void Begin() {
    std::vector<TPortalKey> keys;
    TPortalFallback fallback{FFallback->Unavailable().empty(), FFallback->Unavailable(), {}};
    for (const TEntry& entry : FEntries) {
      if (!entry.Registered) {
        continue;
      }
      const std::string name = entry.Name.empty() ? std::to_string(entry.Number) : entry.Name;
      keys.push_back({entry.Number, PortalShortcutId(name), name, entry.Description,
                      PortalPreferredTrigger(entry.Combination)});
      if (fallback.Grabs && !entry.InFallback) {
        fallback.HeldNames.push_back(name);
      }
    }
    TPortalBindingEffects& effects = *this;
    FBinding = std::make_unique<TPortalBinding>(std::move(keys), std::move(fallback), effects);
    if (!SessionBusKnown()) {
      FBinding->NoPortal("no session message bus");
      return;
    }
    FBus = QDBusConnection::sessionBus();
    if (!FBus->isConnected()) {
      FBinding->NoPortal("the session message bus: " + FBus->lastError().message().toStdString());
      return;
    }
    RegisterPortalShortcutList();
    FWatcher = std::make_unique<QDBusServiceWatcher>(kPortalService, *FBus,
                                                     QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(FWatcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, &FContext,
                     [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                       if (!oldOwner.isEmpty()) {
                         FPortalOwner.clear();
                         FBinding->PortalGone();
                       }
                       if (!newOwner.isEmpty()) {
                         FBinding->PortalBack();
                       }
                     });
    FSignals =
        std::make_unique<TDBusSignalReceiver>([this](const QDBusMessage& message) { Received(message); });
    FBus->connect(QString(), kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), FSignals.get(),
                  SLOT(Receive(QDBusMessage)));
    FBinding->Start();
  }

  // The portal's signals: Activated for a key pressed, Response for the request waited for.
  void Received(const QDBusMessage& Message) {
    if (!FPortalOwner.isEmpty() && Message.service() != FPortalOwner) {
      return;  // only the portal that bound the keys speaks for them
    }
    const QList<QVariant> arguments = Message.arguments();
    if (Message.interface() == kShortcutsInterface && Message.member() == QLatin1String("Activated")) {
      if (arguments.size() >= 2) {
        FBinding->Activated(PathText(arguments[0]).toStdString(), arguments[1].toString().toStdString());
      }
      return;
    }
    if (Message.interface() != kRequestInterface || !FPending || Message.path() != FPending->Path) {
      return;
    }
    const TPendingRequest request = *FPending;
    EndRequest();
    TPortalAnswer answer;
    answer.Response = arguments.empty() ? 2 : arguments[0].toUInt();
    const QVariantMap results = arguments.size() >= 2 ? qdbus_cast<QVariantMap>(arguments[1]) : QVariantMap();
    answer.Session = PathText(results.value(QStringLiteral("session_handle"))).toStdString();
    answer.Shortcuts = BoundShortcuts(results.value(QStringLiteral("shortcuts")));
    FBinding->Answered(request.Attempt, request.Call, answer);
  }

  // A request's answer comes as a Response signal on an object whose path the caller knows beforehand
  // from its own bus name and a token; the signal is listened for before the call goes out.
  QString RequestPath(const QString& Token) const {
    QString sender = FBus->baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + Token;
  }

  QString NextToken() { return QStringLiteral("tavendry%1").arg(++FTokens); }

  void ListenForResponse(const QString& Path, TPortalCall Call) {
    EndRequest();
    FPending = TPendingRequest{Path, FBinding->Attempt(), Call};
    // No sender in the match: naming the portal's well-known name would make Qt ask the bus for its owner
    // and wait for the answer. Received checks the sender.
    FBus->connect(QString(), Path, kRequestInterface, QStringLiteral("Response"), FSignals.get(),
                  SLOT(Receive(QDBusMessage)));
  }

  void EndRequest() {
    if (FPending) {
      FBus->disconnect(QString(), FPending->Path, kRequestInterface, QStringLiteral("Response"),
                       FSignals.get(), SLOT(Receive(QDBusMessage)));
      FPending.reset();
    }
  }

  QVariantMap Options(const QString& RequestToken) const {
    return {{QStringLiteral("handle_token"), RequestToken}};
  }

  void Call(TPortalCall Call) override {
    QDBusMessage message;
    const int attempt = FBinding->Attempt();
    switch (Call) {
      case TPortalCall::Register:
        QTimer::singleShot(kWaitSeconds * 1000, &FContext,
                           [this, attempt] { FBinding->Waited(attempt, kWaitSeconds); });
        message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kRegistryInterface,
                                                 QStringLiteral("Register"));
        message << kAppId << QVariantMap();
        break;
      case TPortalCall::ReadVersion:
        message = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                                 QStringLiteral("Get"));
        message << kShortcutsInterface << QStringLiteral("version");
        break;
      case TPortalCall::CreateSession: {
        const QString token = NextToken();
        ListenForResponse(RequestPath(token), Call);
        message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface,
                                                 QStringLiteral("CreateSession"));
        QVariantMap options = Options(token);
        // The same session token in every run: a desktop that cannot tell which program asks (a portal
        // without the registry, the program started from a terminal) keeps the user's triggers under it.
        options.insert(QStringLiteral("session_handle_token"), QStringLiteral("tavendry"));
        message << options;
        break;
      }
      case TPortalCall::Bind: {
        const QString token = NextToken();
        ListenForResponse(RequestPath(token), Call);
        TPortalShortcutList shortcuts;
        for (const TPortalKey& key : FBinding->Keys()) {
          QVariantMap properties{{QStringLiteral("description"), QString::fromStdString(key.Description)}};
          if (!key.PreferredTrigger.empty()) {
            properties.insert(QStringLiteral("preferred_trigger"),
                              QString::fromStdString(key.PreferredTrigger));
          }
          shortcuts.push_back({QString::fromStdString(key.Id), properties});
        }
        message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface,
                                                 QStringLiteral("BindShortcuts"));
        message << QVariant::fromValue(QDBusObjectPath(QString::fromStdString(FBinding->Session())))
                << QVariant::fromValue(shortcuts) << QString() << Options(token);
        break;
      }
      case TPortalCall::List: {
        const QString token = NextToken();
        ListenForResponse(RequestPath(token), Call);
        message = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface,
                                                 QStringLiteral("ListShortcuts"));
        message << QVariant::fromValue(QDBusObjectPath(QString::fromStdString(FBinding->Session())))
                << Options(token);
        break;
      }
    }
    // No time limit: a portal that answers late (one that starts slowly at log-in) still binds the keys,
    // and one that never answers is said once, by Waited, not again by a timeout.
    auto* watcher =
        new QDBusPendingCallWatcher(FBus->asyncCall(message, std::numeric_limits<int>::max()), &FContext);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &FContext, [this, watcher, attempt, Call] {
      watcher->deleteLater();
      Replied(attempt, Call, watcher->reply());
    });
  }

  void Replied(int Attempt, TPortalCall Call, const QDBusMessage& Reply) {
    if (Reply.type() == QDBusMessage::ErrorMessage) {
      if (FPending && FPending->Attempt == Attempt && FPending->Call == Call) {
        EndRequest();
      }
      if (Reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") &&
          Attempt == FBinding->Attempt() && FBinding->State() == TPortalState::Asking) {
        // Watched: the keys are bound once a portal takes the name.
        FBinding->NoPortal("nothing serves " + kPortalService.toStdString() + " on the session bus");
        return;
      }
      FBinding->Failed(Attempt, Call,
                       (Reply.errorName() + QStringLiteral(": ") + Reply.errorMessage()).toStdString());
      return;
    }
    if (FPortalOwner.isEmpty() && Attempt == FBinding->Attempt()) {
      FPortalOwner = Reply.service();
    }
    const QList<QVariant> arguments = Reply.arguments();
    switch (Call) {
      case TPortalCall::Register:
        FBinding->Answered(Attempt, Call, {});
        break;
      case TPortalCall::ReadVersion: {
        TPortalAnswer answer;
        if (!arguments.empty()) {
          answer.Version = qdbus_cast<QDBusVariant>(arguments[0]).variant().toUInt();
        }
        FBinding->Answered(Attempt, Call, answer);
        break;
      }
      case TPortalCall::CreateSession:
      case TPortalCall::Bind:
      case TPortalCall::List:
        // The answer comes as the request's Response; a portal that chose another path for the request
        // (one older than the handle tokens) is followed there.
        if (!arguments.empty() && FPending && FPending->Attempt == Attempt && FPending->Call == Call) {
          const QString path = PathText(arguments[0]);
          if (!path.isEmpty() && path != FPending->Path) {
            ListenForResponse(path, Call);
          }
        }
        break;
    }
  }

  // TPortalBindingEffects
  void Say(const std::string& Line) override { std::fprintf(stderr, "%s\n", Line.c_str()); }

  void ServeThroughPortal(const std::vector<int>& Numbers) override {
    for (TEntry& entry : FEntries) {
      const bool byPortal = std::find(Numbers.begin(), Numbers.end(), entry.Number) != Numbers.end();
      if (byPortal && entry.InFallback) {
        FFallback->Unregister(entry.Number);
        entry.InFallback = false;
      } else if (!byPortal && !entry.InFallback && entry.Registered) {
        entry.InFallback = FFallback->Register(entry.Number, entry.Combination);
      }
    }
  }

  void Deliver(int Number) override {
    if (std::none_of(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Number == Number; })) {
      return;  // given back since it was bound
    }
    QMetaObject::invokeMethod(
        &FContext,
        [this, Number] {
          if (OnHotKey) {
            OnHotKey(Number);
          }
        },
        Qt::QueuedConnection);
  }

  struct TPendingRequest {
    QString Path;
    int Attempt;
    TPortalCall Call;
  };

  std::unique_ptr<TGlobalHotKeys> FFallback;
  std::vector<TEntry> FEntries;
  bool FStartQueued = false;
  std::unique_ptr<TPortalBinding> FBinding;
  std::optional<QDBusConnection> FBus;
  std::unique_ptr<QDBusServiceWatcher> FWatcher;
  std::unique_ptr<TDBusSignalReceiver> FSignals;
  std::optional<TPendingRequest> FPending;
  QString FPortalOwner;  // the unique name of the portal that answers, once one did
  int FTokens = 0;
  QObject FContext;  // owns the calls in flight and the queued deliveries: none arrives after the end
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> WithDesktopShortcuts(std::unique_ptr<TGlobalHotKeys> WindowSystemKeys) {
  if (!WaylandSession()) {
    return WindowSystemKeys;
  }
  return std::make_unique<TPortalGlobalHotKeys>(std::move(WindowSystemKeys));
}
