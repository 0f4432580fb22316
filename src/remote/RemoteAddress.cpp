#include "remote/RemoteAddress.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// An X11 display name ("[host]:number[.screen]") without what does not change the server: the screen
// number, and the "unix" host, which names the local socket as an empty host does. ":71.0", ":71" and
// "unix:71" are one display. A name of another shape is left as it is.
QString NormalisedDisplay(const QString& Display) {
  const qsizetype colon = Display.lastIndexOf(u':');
  if (colon < 0) {
    return Display;
  }
  QString host = Display.left(colon);
  QString number = Display.mid(colon + 1);
  const auto digits = [](QStringView Text) {
    return !Text.isEmpty() &&
           std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
  };
  if (const qsizetype dot = number.indexOf(u'.'); dot >= 0 && digits(QStringView(number).mid(dot + 1))) {
    number.truncate(dot);
  }
  if (!digits(number)) {
    return Display;
  }
  if (host == QLatin1String("unix")) {
    host.clear();
  }
  return host + u':' + number;
}

// A display name as a file name: ":0" gives "0", "localhost:10.0" gives "localhost_10".
QString DisplayTag(const QString& Display) {
  QString tag = NormalisedDisplay(Display);
  if (tag.startsWith(u':')) {
    tag.remove(0, 1);
  }
  for (QChar& c : tag) {
    if (!(c.isLetterOrNumber() || c == u'.' || c == u'-') || c.unicode() > 127) {
      c = u'_';
    }
  }
  return tag.isEmpty() ? QStringLiteral("none") : tag;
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
