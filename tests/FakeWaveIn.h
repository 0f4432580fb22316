#pragma once

#include <optional>
#include <string>

#include "platform/audio/WaveIn.h"

// A wave input that records what it is asked and fails when told to; the latest one made is reachable
// through Current(), as the panel makes its own. Its "capture" is whatever a test feeds to the output.
class TFakeWaveIn final : public TWaveIn {
 public:
  TFakeWaveIn() { Current() = this; }
  ~TFakeWaveIn() override {
    if (Current() == this) {
      Current() = nullptr;
    }
  }
  static TFakeWaveIn*& Current() {
    static TFakeWaveIn* current = nullptr;
    return current;
  }

  void SetDeviceId(int32_t Id) override { FDeviceId = Id; }
  int32_t DeviceId() const override { return FDeviceId; }
  void SetOutput(TPeakDetector* Detector) override { Output = Detector; }
  void Start() override {
    ++Starts;
    if (FCapturing) {
      return;
    }
    if (Failure) {
      throw EAudioInputError(*Failure);
    }
    ++Opens;
    FCapturing = true;
  }
  bool Capturing() const override { return FCapturing; }

  std::optional<std::string> Failure;  // the text a Start that opens throws
  int Starts = 0;
  int Opens = 0;
  TPeakDetector* Output = nullptr;

 private:
  int32_t FDeviceId = -1;
  bool FCapturing = false;
};
