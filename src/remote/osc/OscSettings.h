#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "remote/ListenerSettings.h"

class TIniFile;

// A place the clock pushes its state to.
struct TOscTarget {
  QHostAddress Address;
  uint16_t Port = 0;
  friend bool operator==(const TOscTarget&, const TOscTarget&) = default;
};

// The [OSC] section of the settings file: where the endpoint listens and whose packets it takes (Port,
// Listen, Allow, as every listener reads them), and Feedback, the targets of the pushed state.
struct TOscSettings {
  TListenerSettings Listener;
  std::vector<TOscTarget> Feedback;
  QStringList Problems;  // the listener's and the feedback list's, one line each
};

TOscSettings ReadOscSettings(const TIniFile& Settings);

// "host:port" targets separated by commas or blanks: an IPv4 address, "localhost", or an IPv6 address in
// brackets ("[::1]:9001"). Names are not looked up (a show network has fixed addresses, and a lookup
// would hold the clock); an entry that cannot be read is named in Problems and skipped.
std::vector<TOscTarget> ParseFeedbackTargets(const QString& Text, QStringList& Problems);
