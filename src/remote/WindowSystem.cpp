#include "remote/WindowSystem.h"

TWindowSystemChoice ChooseWindowSystem(const QByteArray& SessionType, const QByteArray& WaylandDisplay,
                                       const QByteArray& Display, const QByteArray& QpaPlatform) {
  const bool wayland = SessionType == "wayland" || !WaylandDisplay.isEmpty();
  if (!wayland) {
    return {};
  }
  const QString note = QStringLiteral(
      "a Wayland session: the clock runs through XWayland, and its hot keys reach it only while "
      "an X11 window has the focus; bind \"tavendry --send key F2\" and the like to desktop shortcuts "
      "instead");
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
