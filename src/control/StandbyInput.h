#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/PeakDetector.h"

class TWaveIn;

// What the stand-by key listens to: the audio input named in the settings file, captured into a peak
// detector, and the start level read beside it. Nothing is opened until the first stand-by.
class TStandbyInput {
 public:
  // Reads the input device and the start level from the settings file.
  TStandbyInput();
  ~TStandbyInput();
  TStandbyInput(const TStandbyInput&) = delete;
  TStandbyInput& operator=(const TStandbyInput&) = delete;

  // Opens the device when it is not capturing yet; throws EAudioInputError when it cannot.
  void Start();
  // The input's peaks held since the last call, for the level meter.
  TPeakLevels TakeHeldPeaks() { return FPeaks.TakeHeld(); }

  int32_t StartLevel() const { return FStartLevel; }
  int32_t DeviceNumber() const { return FDeviceNumber; }

 private:
  TPeakDetector FPeaks;  // outlives the capture, which writes into it
  std::unique_ptr<TWaveIn> FWaveIn;
  int32_t FStartLevel = -60;
  int32_t FDeviceNumber = 0;
};
