#include "remote/WindowSystem.h"

TWindowSystemChoice ChooseWindowSystem(const QByteArray& SessionType, const QByteArray& WaylandDisplay,
                                       const QByteArray& Display, const QByteArray& QpaPlatform) {
  const bool wayland = SessionType == "wayland" || !WaylandDisplay.isEmpty();
  if (!wayland) {
    return {};
  }
  // What serves the hot keys there (the desktop's shortcuts portal, or X11 grabs that see keys only while
  // an X11 window has the focus) is said by the hot-key layer once it knows.
  const QString note = QStringLiteral(
      "a Wayland session: the clock runs through XWayland, so that it stays on top of other "
      "windows");
  if (!QpaPlatform.isEmpty()) {
    // The user's choice stands; off X11 the hot-key layer says that there are no system-wide keys.
    return {{}, QpaPlatform.startsWith("xcb") ? note : QString()};
  }
  if (Display.isEmpty()) {
    return {};  // no XWayland to run through
  }
  return {"xcb", note};
}

QString ApplyWindowSystemChoice() {
  const TWindowSystemChoice choice =
      ChooseWindowSystem(qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
                         qgetenv("QT_QPA_PLATFORM"));
  if (!choice.Platform.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", choice.Platform);
  }
  return choice.Note;
}
