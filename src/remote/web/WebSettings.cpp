/*
 * Reads the [WEB] section: the listener through the shared reader, and the Token, trimmed, empty
 * when absent.
 */
#include "remote/web/WebSettings.h"

#include "core/Settings.h"

TWebSettings ReadWebSettings(const TIniFile& Settings) {
  TWebSettings settings;
  settings.Listener = ReadListenerSettings(Settings, "WEB");
  settings.Token =
      QByteArray::fromStdString(Settings.TryReadString("WEB", "Token").value_or(std::string())).trimmed();
  return settings;
}
