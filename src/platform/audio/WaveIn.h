#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class TCaptureSink;

// A failure of the audio input: no device, a number outside the devices present, a format the device
// refuses, a device that does not open or start. The text names the device and the audio system's reason.
class EAudioInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Capture from an audio input device into a sink (the stand-by's peak detector and sound trigger): 16-bit
// stereo at 48000 samples per second, in buffers of 8192 bytes (2048 frames). Devices are numbered among the
// devices that can record, 0 being the first in the audio system's order.
class TWaveIn {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kBufferBytes = 8192;
  static constexpr int kFramesPerBuffer = kBufferBytes / (kChannels * 2);

  virtual ~TWaveIn() = default;

  // Which device Start opens; setting it opens nothing.
  virtual void SetDeviceId(int32_t Id) = 0;
  virtual int32_t DeviceId() const = 0;
  // Where the captured buffers go (not owned; it outlives the capture). Set before Start.
  virtual void SetOutput(TCaptureSink* Sink) = 0;

  // Opens the device when it is not open yet and starts capturing; while capture runs it does nothing (a
  // capture that the device ended, unplugged say, is opened afresh).
  // Throws EAudioInputError, leaving the device closed. Capture runs until the object is destroyed,
  // which stops it promptly. Start may block as long as the audio system takes to open the device: the
  // stand-by calls it off the main thread, and never two at once.
  virtual void Start() = 0;
  virtual bool Capturing() const = 0;
};

// The audio system's backend, chosen by the build.
std::unique_ptr<TWaveIn> CreateWaveIn();

// What the program uses: the system's backend, or a stand-in a test put in its place.
using TWaveInFactory = std::function<std::unique_ptr<TWaveIn>()>;
std::unique_ptr<TWaveIn> NewWaveIn();
// Replaces the backend for the windows created afterwards; an empty factory brings the system's back.
void SetWaveInFactory(TWaveInFactory Factory);
