#include "app/NetworkListeners.h"

#include <string>
#include <string_view>

#include "app/ListenerModule.h"
#include "core/Settings.h"
#include "core/StandardError.h"

namespace {

bool TurnedOn(const TIniFile& Settings, std::string_view Section) {
  if (Settings.TryReadString(Section, "Port").value_or(std::string()).empty()) {
    return false;
  }
  return Settings.TryReadInteger(Section, "Port") != 0;  // a port that cannot be read is not 0
}

}  // namespace

bool ListenersTurnedOn(const TIniFile& Settings) {
  return TurnedOn(Settings, "OSC") || TurnedOn(Settings, "WEB");
}

std::unique_ptr<QObject> StartNetworkListeners(TClockModel& Model, TRemoteControl& Control,
                                               const TIniFile& Settings) {
  if (!ListenersTurnedOn(Settings)) {
    return nullptr;
  }
  QString error;
  const TStartListenersEntry start = FindListenersEntry(error);
  if (start == nullptr) {
    SayOnStandardError(
        QStringLiteral("OSC and the stage display cannot start: %1; the clock runs on without them")
            .arg(error));
    return nullptr;
  }
  return std::unique_ptr<QObject>(start(Model, Control, Settings));
}
