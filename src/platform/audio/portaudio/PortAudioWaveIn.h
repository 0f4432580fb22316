#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/WaveIn.h"

struct TPortAudioLibrary;
typedef void PaStream;  // NOLINT(modernize-use-using): as PortAudio declares it

// The wave input on PortAudio. The library is loaded and the audio system started by the first Start and kept
// while capture runs; a Start that fails gives it back, so the next one sees the devices present then. The
// callback runs on PortAudio's thread and only feeds the peak detector.
class TPortAudioWaveIn final : public TWaveIn {
 public:
  TPortAudioWaveIn() = default;
  ~TPortAudioWaveIn() override;
  TPortAudioWaveIn(const TPortAudioWaveIn&) = delete;
  TPortAudioWaveIn& operator=(const TPortAudioWaveIn&) = delete;

  void SetDeviceId(int32_t Id) override { FDeviceId = Id; }
  int32_t DeviceId() const override { return FDeviceId; }
  void SetOutput(TCaptureSink* Sink) override { FOutput = Sink; }
  void Start() override;
  bool Capturing() const override;

 private:
  void Open();
  void Close();

  int32_t FDeviceId = 0;
  TCaptureSink* FOutput = nullptr;
  const TPortAudioLibrary* FPa = nullptr;  // loaded by the first Open
  bool FInitialized = false;
  PaStream* FStream = nullptr;
};
