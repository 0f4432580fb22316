#pragma once

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

// The portal's list of shortcuts on the message bus, a(sa{sv}): each an id with its properties
// ("description", "preferred_trigger" asked; "trigger_description" answered).
struct TPortalShortcutEntry {
  QString Id;
  QVariantMap Properties;
};
using TPortalShortcutList = QList<TPortalShortcutEntry>;

QDBusArgument& operator<<(QDBusArgument& Argument, const TPortalShortcutEntry& Entry);
const QDBusArgument& operator>>(const QDBusArgument& Argument, TPortalShortcutEntry& Entry);

// Makes the type known to the message bus layer; safe to call more than once.
void RegisterPortalShortcutList();

Q_DECLARE_METATYPE(TPortalShortcutEntry)
