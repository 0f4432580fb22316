#pragma once

#include <QByteArray>
#include <QString>

// A Wayland compositor lets no window of a program keep itself above the others; for X11 windows (through
// XWayland) KWin and Mutter honour it. So in a Wayland session the clock runs through XWayland, unless
// QT_QPA_PLATFORM says otherwise, and says so once. Its hot keys come through the desktop's global-shortcuts
// portal wherever it runs, or else through X11 grabs while an X11 window has the focus.
struct TWindowSystemChoice {
  QByteArray Platform;  // for QT_QPA_PLATFORM; empty: leave it
  QString Note;         // one line for standard error; empty: nothing to say
};
TWindowSystemChoice ChooseWindowSystem(const QByteArray& SessionType, const QByteArray& WaylandDisplay,
                                       const QByteArray& Display, const QByteArray& QpaPlatform);

// Applies the choice for this process's surroundings, before the application object is made, and
// returns its note for standard error (said once the program knows it is to be the clock).
QString ApplyWindowSystemChoice();
