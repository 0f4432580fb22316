#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/CaptureSink.h"
#include "platform/audio/WaveIn.h"

// A wave input that records what it is asked and fails when told to; the latest one made is reachable
// through Current(), as the panel makes its own. Its "capture" is whatever a test feeds to the output.
// Start runs on the stand-by's opening thread: a test can hold it there, as a hanging sound server would,
// until it lets go.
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
  void SetOutput(TCaptureSink* Sink) override { Output = Sink; }
  void Start() override {
    ++Starts;
    {
      std::unique_lock lock(FLock);
      FHeld.wait(lock, [this] { return !FHolding; });
    }
    if (FCapturing) {
      return;
    }
    const std::lock_guard lock(FLock);
    if (Failure) {
      throw EAudioInputError(*Failure);
    }
    ++Opens;
    FCapturing = true;
  }
  bool Capturing() const override { return FCapturing; }

  // Opens wait until Release.
  void Hold() {
    const std::lock_guard lock(FLock);
    FHolding = true;
  }
  void Release() {
    {
      const std::lock_guard lock(FLock);
      FHolding = false;
    }
    FHeld.notify_all();
  }
  void SetFailure(std::optional<std::string> Text) {
    const std::lock_guard lock(FLock);
    Failure = std::move(Text);
  }

  // One buffer of stereo frames into the capture's sink, its first frame captured at FirstFrameNs
  // (steady_clock nanoseconds; now less the buffer's length when not given).
  void Feed(const std::vector<int16_t>& Samples, std::optional<int64_t> FirstFrameNs = std::nullopt) const {
    const size_t frames = Samples.size() / 2;
    const int64_t first = FirstFrameNs.value_or(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                    std::chrono::steady_clock::now().time_since_epoch())
                                                    .count() -
                                                static_cast<int64_t>(frames) * 1'000'000'000 / kSampleRate);
    Output->Capture(Samples.data(), frames, first);
  }

  std::optional<std::string> Failure;  // the text a Start that opens throws
  std::atomic<int> Starts{0};
  std::atomic<int> Opens{0};
  TCaptureSink* Output = nullptr;

 private:
  int32_t FDeviceId = -1;
  std::atomic<bool> FCapturing{false};
  std::mutex FLock;
  std::condition_variable FHeld;
  bool FHolding = false;
};
