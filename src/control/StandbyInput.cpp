#include "control/StandbyInput.h"

#include "core/Settings.h"
#include "platform/audio/WaveIn.h"

TStandbyInput::TStandbyInput() : FWaveIn(NewWaveIn()) {
  const TIniFile ini(SettingsFilePath());
  FStartLevel = ini.ReadInteger("TRIGGER", "STARTLEVEL", -60);
  FDeviceNumber = ini.ReadInteger("Main", "InputDevNo", 0);
  FWaveIn->SetOutput(&FPeaks);
  FWaveIn->SetDeviceId(FDeviceNumber);
}

TStandbyInput::~TStandbyInput() = default;

void TStandbyInput::Start() {
  FWaveIn->Start();
}
