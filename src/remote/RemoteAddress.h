#pragma once

#include <QString>

// Where the clock of this user on this display listens, and the lock that makes it the only one: in
// XDG_RUNTIME_DIR (the user's own), else in the temporary folder under a name with the user's id. The
// display is the X11 display (by host and display number, so ":0" and ":0.0" are one), else the
// Wayland one.
QString RemoteServerName();
QString ClockInstanceLockPath();

// The same, from given surroundings (for tests).
struct TRemoteSurroundings {
  QString RuntimeDir;  // XDG_RUNTIME_DIR, empty when unset
  QString TempDir;
  QString Display;         // DISPLAY
  QString WaylandDisplay;  // WAYLAND_DISPLAY
  unsigned UserId = 0;
};
QString RemoteBaseName(const TRemoteSurroundings& Surroundings);
TRemoteSurroundings CurrentSurroundings();

// Whether a socket file belongs to this user: a client talks only to its own user's clock.
bool OwnedByUser(const QString& Path);
