#pragma once

#include <QObject>

#include <memory>

class TClockModel;
class TIniFile;
class TRemoteControl;

// The network listeners the settings file turns on, the stage display ([WEB]) and the OSC endpoint
// ([OSC]), started on the clock's own model and remote control, in one owner for the clock to keep as long
// as it runs; null when neither runs. Why one is off or cannot listen is said on standard error by each.
std::unique_ptr<QObject> StartListeners(TClockModel& Model, TRemoteControl& Control,
                                        const TIniFile& Settings);
