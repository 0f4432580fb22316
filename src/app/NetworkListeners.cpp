/*
 * Reads the [OSC] and [WEB] sections of the settings to decide which network listeners are on. It
 * starts them through the entry that FindListenersEntry looks up, and hands back one owning
 * pointer. When no entry is found, it writes a single line on standard error and returns null.
 */
#include "app/NetworkListeners.h"

#include <QStringList>

#include <string>
#include <string_view>

#include "app/ListenerModule.h"
#include "core/Settings.h"
#include "core/StandardError.h"

namespace {

// Each listener's section of the settings file, and its name in a message.
struct TListenerSection {
  std::string_view Section;
  const char* Name;
};
constexpr TListenerSection kListenerSections[] = {{"OSC", "OSC"}, {"WEB", "the stage display"}};

// Off when the section has no Port key or an empty one; otherwise on unless the port reads as the
// number 0.
bool TurnedOn(const TIniFile& Settings, std::string_view Section) {
  if (Settings.TryReadString(Section, "Port").value_or(std::string()).empty()) {
    return false;
  }
  return Settings.TryReadInteger(Section, "Port") != 0;  // a port that cannot be read is not 0
}

// The names of the listeners the settings turn on.
QStringList ListenersOn(const TIniFile& Settings) {
  QStringList names;
  // Names come out in table order, so with both sections on the list is OSC, then the stage
  // display.
  for (const TListenerSection& listener : kListenerSections) {
    if (TurnedOn(Settings, listener.Section)) {
      names << QString::fromLatin1(listener.Name);
    }
  }
  return names;
}

}  // namespace

bool ListenersTurnedOn(const TIniFile& Settings) {
  return !ListenersOn(Settings).isEmpty();
}

std::unique_ptr<QObject> StartNetworkListeners(TClockModel& Model, TRemoteControl& Control,
                                               const TIniFile& Settings) {
  const QStringList on = ListenersOn(Settings);
  if (on.isEmpty()) {
    return nullptr;
  }
  QString error;
  const TStartListenersEntry start = FindListenersEntry(error);
  if (start == nullptr) {
    // With both listeners on and no entry found, this prints "OSC and the stage display cannot
    // start: <error>; the clock runs on without them".
    SayOnStandardError(QStringLiteral("%1 cannot start: %2; the clock runs on without %3")
                           .arg(on.join(QStringLiteral(" and ")), error,
                                on.size() > 1 ? QStringLiteral("them") : QStringLiteral("it")));
    return nullptr;
  }
  // The unique_ptr takes ownership of the object that start returns; it is null only if start
  // itself returns null.
  return std::unique_ptr<QObject>(start(Model, Control, Settings));
}
