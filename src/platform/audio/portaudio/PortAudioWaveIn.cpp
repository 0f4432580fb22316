#include "platform/audio/portaudio/PortAudioWaveIn.h"

#include <chrono>
#include <vector>

#include "platform/audio/CaptureSink.h"
#include "platform/audio/portaudio/PortAudioLibrary.h"
#include "platform/audio/portaudio/QuietHostApis.h"

namespace {

// When the first frame of a buffer was captured. The buffer is handed over as its last frame arrives, less
// what the device reports still waiting behind it (the input time's lag behind the stream's present time,
// when the host reports one that makes sense).
int64_t FirstFrameNs(unsigned long Frames, const PaStreamCallbackTimeInfo* Time) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  int64_t waiting = 0;
  if (Time != nullptr && Time->inputBufferAdcTime > 0) {
    const double lag = Time->currentTime - Time->inputBufferAdcTime;
    if (lag > 0 && lag < 1.0) {
      waiting = static_cast<int64_t>(lag * 1e9);
    }
  }
  return now - waiting - static_cast<int64_t>(Frames) * 1'000'000'000 / TWaveIn::kSampleRate;
}

// Runs on PortAudio's thread: no lock, no allocation, nothing of the windows.
int CaptureCallback(const void* Input, void* /*Output*/, unsigned long Frames,
                    const PaStreamCallbackTimeInfo* Time, PaStreamCallbackFlags /*Flags*/, void* Sink) {
  if (Input != nullptr && Sink != nullptr) {
    static_cast<TCaptureSink*>(Sink)->Capture(static_cast<const int16_t*>(Input), Frames,
                                              FirstFrameNs(Frames, Time));
  }
  return paContinue;
}

// PortAudio's text for an error, with the host's own where PortAudio only passes it on.
std::string ErrorText(const TPortAudioLibrary& Pa, PaError Error) {
  std::string text = Pa.GetErrorText(Error);
  if (Error == paUnanticipatedHostError) {
    if (const PaHostErrorInfo* host = Pa.GetLastHostErrorInfo();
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

[[noreturn]] void Fail(const TPortAudioLibrary& Pa, int32_t Number, const std::string& Name,
                       const std::string& What, PaError Error) {
  throw EAudioInputError(DeviceText(Number, Name) + " " + What + ". PortAudio: " + ErrorText(Pa, Error) +
                         ".");
}

// The devices that can record, in PortAudio's order.
std::vector<PaDeviceIndex> InputDevices(const TPortAudioLibrary& Pa) {
  std::vector<PaDeviceIndex> inputs;
  const PaDeviceIndex count = Pa.GetDeviceCount();
  for (PaDeviceIndex index = 0; index < count; ++index) {
    if (const PaDeviceInfo* info = Pa.GetDeviceInfo(index); info != nullptr && info->maxInputChannels > 0) {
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
    if (FPa->IsStreamActive(FStream) == 1) {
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
  return FStream != nullptr && FPa->IsStreamActive(FStream) == 1;
}

void TPortAudioWaveIn::Open() {
  std::string missing;
  FPa = LoadPortAudio(missing);
  if (FPa == nullptr) {
    throw EAudioInputError(DeviceText(FDeviceId, {}) + " cannot be opened: " + missing + ".");
  }
  const TPortAudioLibrary& Pa = *FPa;
  QuietHostApis(Pa);
  if (const PaError error = Pa.Initialize(); error != paNoError) {
    Fail(Pa, FDeviceId, {}, "cannot be opened: the audio system does not start", error);
  }
  FInitialized = true;

  const std::vector<PaDeviceIndex> inputs = InputDevices(Pa);
  if (inputs.empty()) {
    Fail(Pa, FDeviceId, {}, "cannot be opened: there is no audio input device", paDeviceUnavailable);
  }
  if (FDeviceId < 0 || static_cast<size_t>(FDeviceId) >= inputs.size()) {
    const std::string present =
        inputs.size() == 1 ? "only device 0 is present"
                           : "only devices 0 to " + std::to_string(inputs.size() - 1) + " are present";
    Fail(Pa, FDeviceId, {}, "cannot be opened: " + present, paInvalidDevice);
  }
  const PaDeviceIndex device = inputs[static_cast<size_t>(FDeviceId)];
  const PaDeviceInfo* info = Pa.GetDeviceInfo(device);
  const std::string name = info->name != nullptr ? info->name : "";

  PaStreamParameters input{};
  input.device = device;
  input.channelCount = kChannels;
  input.sampleFormat = paInt16;
  // The longest latency the device suggests: the peaks need no haste, and fewer wake-ups cost less.
  input.suggestedLatency = info->defaultHighInputLatency;
  if (const PaError error = Pa.IsFormatSupported(&input, nullptr, kSampleRate);
      error != paFormatIsSupported) {
    Fail(Pa, FDeviceId, name, "does not record 16-bit stereo at 48000 samples per second", error);
  }
  if (const PaError error = Pa.OpenStream(&FStream, &input, nullptr, kSampleRate, kFramesPerBuffer, paNoFlag,
                                          CaptureCallback, FOutput);
      error != paNoError) {
    FStream = nullptr;
    Fail(Pa, FDeviceId, name, "cannot be opened", error);
  }
  if (const PaError error = Pa.StartStream(FStream); error != paNoError) {
    Fail(Pa, FDeviceId, name, "does not start recording", error);
  }
}

// Aborting drops what is buffered and ends the capture at once.
void TPortAudioWaveIn::Close() {
  if (FStream != nullptr) {
    FPa->AbortStream(FStream);
    FPa->CloseStream(FStream);
    FStream = nullptr;
  }
  if (FInitialized) {
    FPa->Terminate();
    FInitialized = false;
  }
}
