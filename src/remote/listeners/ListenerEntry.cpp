// The listeners' module's entry point, the one symbol it exports.
#include "remote/listeners/ListenerEntry.h"

#include <QtGlobal>

#include <type_traits>

#include "remote/listeners/Listeners.h"

extern "C" Q_DECL_EXPORT QObject* TavendryStartListeners(TClockModel& Model, TRemoteControl& Control,
                                                         const TIniFile& Settings) {
  static_assert(std::is_same_v<decltype(&TavendryStartListeners), TStartListenersEntry>);
  return StartListeners(Model, Control, Settings).release();
}
