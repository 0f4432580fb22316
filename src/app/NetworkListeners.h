#pragma once

#include <QObject>

#include <memory>

class TClockModel;
class TIniFile;
class TRemoteControl;

// Whether the settings file turns on one of the network listeners: [OSC] or [WEB] with a Port other than
// 0. A port that is not a number counts as on, so that the listener itself names the fault.
bool ListenersTurnedOn(const TIniFile& Settings);

// The stage display and the OSC endpoint the settings file turns on, in one owner that the clock keeps
// while it runs; null when none is on or none runs. Their code is loaded only when one is on
// (FindListenersEntry); when it cannot be had, one line on standard error says so and the clock runs on.
std::unique_ptr<QObject> StartNetworkListeners(TClockModel& Model, TRemoteControl& Control,
                                               const TIniFile& Settings);
