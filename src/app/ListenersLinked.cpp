// The network listeners linked into the program, on systems where they are not a module of their own.
#include "app/ListenerModule.h"
#include "remote/listeners/Listeners.h"

TStartListenersEntry FindListenersEntry(QString& /*Error*/) {
  return [](TClockModel& Model, TRemoteControl& Control, const TIniFile& Settings) -> QObject* {
    return StartListeners(Model, Control, Settings).release();
  };
}
