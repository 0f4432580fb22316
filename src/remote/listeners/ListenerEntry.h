#pragma once

#include <QObject>

class TClockModel;
class TIniFile;
class TRemoteControl;

// The one function the listeners' module exports (ListenerEntry.cpp): StartListeners, with the owner
// handed over as a plain pointer. The module's code runs on the program's own model, remote control and
// settings reader, whose symbols the program exports; the caller keeps the module loaded while the owner
// lives.
using TStartListenersEntry = QObject* (*)(TClockModel& Model, TRemoteControl& Control,
                                          const TIniFile& Settings);
inline constexpr char kStartListenersEntryName[] = "TavendryStartListeners";
