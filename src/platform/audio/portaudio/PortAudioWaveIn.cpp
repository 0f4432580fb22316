#include "platform/audio/portaudio/PortAudioWaveIn.h"

#include <portaudio.h>

#include <vector>

#include "platform/audio/PeakDetector.h"
#include "platform/audio/portaudio/QuietHostApis.h"

namespace {

// Runs on PortAudio's thread: no lock, no allocation, nothing of the windows.
int CaptureCallback(const void* Input, void* /*Output*/, unsigned long Frames,
                    const PaStreamCallbackTimeInfo* /*Time*/, PaStreamCallbackFlags /*Flags*/,
                    void* Detector) {
  if (Input != nullptr && Detector != nullptr) {
    static_cast<TPeakDetector*>(Detector)->Process(static_cast<const int16_t*>(Input), Frames);
  }
  return paContinue;
}

// PortAudio's text for an error, with the host's own where PortAudio only passes it on.
std::string ErrorText(PaError Error) {
  std::string text = Pa_GetErrorText(Error);
  if (Error == paUnanticipatedHostError) {
    if (const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        host != nullptr && host->errorText != nullptr && host->errorText[0] != '\0') {
      text += " (" + std::string(host->errorText) + ")";
    }
  }
  return text;
}

std::string DeviceText(int32_t Number, const std::string& Name) {
  std::string text = "Audio input device " + std::to_string(Number);
  if (!Name.empty()) {
    text += " (\"" + Name + "\")";
  }
  return text;
}

[[noreturn]] void Fail(int32_t Number, const std::string& Name, const std::string& What, PaError Error) {
  throw EAudioInputError(DeviceText(Number, Name) + " " + What + ". PortAudio: " + ErrorText(Error) + ".");
}

// The devices that can record, in PortAudio's order.
std::vector<PaDeviceIndex> InputDevices() {
  std::vector<PaDeviceIndex> inputs;
  const PaDeviceIndex count = Pa_GetDeviceCount();
  for (PaDeviceIndex index = 0; index < count; ++index) {
    if (const PaDeviceInfo* info = Pa_GetDeviceInfo(index); info != nullptr && info->maxInputChannels > 0) {
      inputs.push_back(index);
    }
  }
  return inputs;
}

}  // namespace

std::unique_ptr<TWaveIn> CreateWaveIn() {
  return std::make_unique<TPortAudioWaveIn>();
}

TPortAudioWaveIn::~TPortAudioWaveIn() {
  Close();
}

void TPortAudioWaveIn::Start() {
  if (FStream != nullptr) {
    if (Pa_IsStreamActive(FStream) == 1) {
      return;
    }
    Close();  // the device failed or went away since: open it afresh
  }
  try {
    Open();
  } catch (...) {
    Close();
    throw;
  }
}

bool TPortAudioWaveIn::Capturing() const {
  return FStream != nullptr && Pa_IsStreamActive(FStream) == 1;
}

void TPortAudioWaveIn::Open() {
  QuietHostApis();
  if (const PaError error = Pa_Initialize(); error != paNoError) {
    Fail(FDeviceId, {}, "cannot be opened: the audio system does not start", error);
  }
  FInitialized = true;

  const std::vector<PaDeviceIndex> inputs = InputDevices();
  if (inputs.empty()) {
    Fail(FDeviceId, {}, "cannot be opened: there is no audio input device", paDeviceUnavailable);
  }
  if (FDeviceId < 0 || static_cast<size_t>(FDeviceId) >= inputs.size()) {
    const std::string present =
        inputs.size() == 1 ? "only device 0 is present"
                           : "only devices 0 to " + std::to_string(inputs.size() - 1) + " are present";
    Fail(FDeviceId, {}, "cannot be opened: " + present, paInvalidDevice);
  }
  const PaDeviceIndex device = inputs[static_cast<size_t>(FDeviceId)];
  const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
  const std::string name = info->name != nullptr ? info->name : "";

  PaStreamParameters input{};
  input.device = device;
  input.channelCount = kChannels;
  input.sampleFormat = paInt16;
  // The longest latency the device suggests: the peaks need no haste, and fewer wake-ups cost less.
  input.suggestedLatency = info->defaultHighInputLatency;
  if (const PaError error = Pa_IsFormatSupported(&input, nullptr, kSampleRate);
      error != paFormatIsSupported) {
    Fail(FDeviceId, name, "does not record 16-bit stereo at 48000 samples per second", error);
  }
  if (const PaError error = Pa_OpenStream(&FStream, &input, nullptr, kSampleRate, kFramesPerBuffer, paNoFlag,
                                          CaptureCallback, FOutput);
      error != paNoError) {
    FStream = nullptr;
    Fail(FDeviceId, name, "cannot be opened", error);
  }
  if (const PaError error = Pa_StartStream(FStream); error != paNoError) {
    Fail(FDeviceId, name, "does not start recording", error);
  }
}

// Aborting drops what is buffered and ends the capture at once.
void TPortAudioWaveIn::Close() {
  if (FStream != nullptr) {
    Pa_AbortStream(FStream);
    Pa_CloseStream(FStream);
    FStream = nullptr;
  }
  if (FInitialized) {
    Pa_Terminate();
    FInitialized = false;
  }
}
