#pragma once

#include <QByteArray>

#include "remote/ListenerSettings.h"

class TIniFile;

// The stage display's settings, section [WEB]: where it listens and whom it takes (Port, Listen, Allow),
// and the Token that commands must bring. Without a token the display only shows: every command is
// refused.
struct TWebSettings {
  TListenerSettings Listener;
  QByteArray Token;  // never logged, never sent back
};

TWebSettings ReadWebSettings(const TIniFile& Settings);
