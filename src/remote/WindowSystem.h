#pragma once

#include <QByteArray>
#include <QString>

// A Wayland desktop delivers no system-wide keys to a program of its own; an X11 server beside it
// (XWayland) does, while one of its windows has the focus. So in a Wayland session the clock runs
// through XWayland, unless QT_QPA_PLATFORM says otherwise, and says once what that means.
struct TWindowSystemChoice {
  QByteArray Platform;  // for QT_QPA_PLATFORM; empty: leave it
  QString Note;         // one line for standard error; empty: nothing to say
};
TWindowSystemChoice ChooseWindowSystem(const QByteArray& SessionType, const QByteArray& WaylandDisplay,
                                       const QByteArray& Display, const QByteArray& QpaPlatform);

// Applies the choice for this process's surroundings, before the application object is made, and
// returns its note for standard error (said once the program knows it is to be the clock).
QString ApplyWindowSystemChoice();
