/*
 * Converts shortcut entries to and from message bus structures, the id first and then the
 * properties, and registers both types with QtDBus before either can be sent or read.
 */
#include "platform/hotkeys/portal/PortalShortcutList.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& Argument, const TPortalShortcutEntry& Entry) {
  Argument.beginStructure();
  Argument << Entry.Id << Entry.Properties;
  Argument.endStructure();
  return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TPortalShortcutEntry& Entry) {
  Argument.beginStructure();
  // Reads the fields in the same order as they are written.
  Argument >> Entry.Id >> Entry.Properties;
  Argument.endStructure();
  return Argument;
}

void RegisterPortalShortcutList() {
  qDBusRegisterMetaType<TPortalShortcutEntry>();
  qDBusRegisterMetaType<TPortalShortcutList>();
}
