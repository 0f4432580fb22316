#include "remote/RemoteAddress.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A display name as a file name: ":0" gives "0", "localhost:10.0" gives "localhost_10.0".
QString DisplayTag(QString Display) {
  if (Display.startsWith(u':')) {
    Display.remove(0, 1);
  }
  for (QChar& c : Display) {
    if (!(c.isLetterOrNumber() || c == u'.' || c == u'-') || c.unicode() > 127) {
      c = u'_';
    }
  }
  return Display.isEmpty() ? QStringLiteral("none") : Display;
}

QString InRuntimeDir(const QString& Suffix) {
  const TRemoteSurroundings surroundings = CurrentSurroundings();
  const bool ownDir = !surroundings.RuntimeDir.isEmpty() && QFileInfo(surroundings.RuntimeDir).isDir();
  const QString dir = ownDir ? surroundings.RuntimeDir : surroundings.TempDir;
  TRemoteSurroundings used = surroundings;
  used.RuntimeDir = ownDir ? surroundings.RuntimeDir : QString();
  return QDir(dir).filePath(RemoteBaseName(used) + Suffix);
}

}  // namespace

QString RemoteBaseName(const TRemoteSurroundings& Surroundings) {
  const QString display =
      DisplayTag(!Surroundings.Display.isEmpty() ? Surroundings.Display : Surroundings.WaylandDisplay);
  if (!Surroundings.RuntimeDir.isEmpty()) {
    return QStringLiteral("tavendry-%1").arg(display);
  }
  return QStringLiteral("tavendry-%1-%2").arg(Surroundings.UserId).arg(display);
}

TRemoteSurroundings CurrentSurroundings() {
  TRemoteSurroundings surroundings;
  surroundings.RuntimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  surroundings.TempDir = QDir::tempPath();
  surroundings.Display = qEnvironmentVariable("DISPLAY");
  surroundings.WaylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
#ifdef Q_OS_UNIX
  surroundings.UserId = getuid();
#endif
  return surroundings;
}

QString RemoteServerName() {
#ifdef Q_OS_UNIX
  return InRuntimeDir(QStringLiteral(".socket"));
#else
  // A named pipe: the name is per session already; the display part keeps it per desktop.
  return RemoteBaseName(CurrentSurroundings());
#endif
}

QString ClockInstanceLockPath() {
  return InRuntimeDir(QStringLiteral(".lock"));
}

bool OwnedByUser(const QString& Path) {
#ifdef Q_OS_UNIX
  const QFileInfo info(Path);
  return !info.exists() || info.ownerId() == getuid();
#else
  Q_UNUSED(Path);
  return true;
#endif
}
