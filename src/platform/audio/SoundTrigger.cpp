/*
 * Detects the sound for TSoundTrigger. Arm and Disarm publish their settings through atomics: Arm
 * clears FArmed first and sets it last, so Process never acts on a half-written setup. Process
 * follows loud and quiet frames in fields only the capture thread touches. When a sound reaches
 * the hold length, Process stores the sound's start time, disarms and calls the notifier.
 */
#include "platform/audio/SoundTrigger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// At 48000 frames a second, 20 ms is 960 frames.
constexpr int64_t kGapFrames = TSoundTrigger::kGapMs * TSoundTrigger::kSampleRate / 1000;

uint32_t Magnitude(int16_t Sample) {
  return static_cast<uint32_t>(std::abs(static_cast<int32_t>(Sample)));
}

int64_t FrameNs(int64_t Frame) {
  return Frame * 1'000'000'000 / TSoundTrigger::kSampleRate;
}

}  // namespace

uint32_t TSoundTrigger::Magnitude(double LevelDb) {
  // For example, 0 dBFS gives 32768 and -20 dBFS gives ceil(3276.8) = 3277. The small subtraction
  // keeps a product that lands exactly on a whole number from rounding up.
  const double magnitude = std::ceil(32768.0 * std::pow(10.0, LevelDb / 20.0) - 1e-9);
  // Very low levels, minus infinity included, become 1, so a zero sample is never loud.
  return static_cast<uint32_t>(std::clamp(magnitude, 1.0, 32768.0));
}

void TSoundTrigger::Arm(uint32_t Level, int64_t HoldMs, void (*Notify)(void*), void* Context) noexcept {
  FArmed.store(false, std::memory_order_release);
  FLevel.store(Level, std::memory_order_relaxed);
  FHoldFrames.store(std::max<int64_t>(HoldMs, 0) * kSampleRate / 1000, std::memory_order_relaxed);
  FNotify.store(Notify, std::memory_order_relaxed);
  FContext.store(Context, std::memory_order_relaxed);
  FFiredAtNs.store(0, std::memory_order_relaxed);
  FArming.fetch_add(1, std::memory_order_relaxed);
  FArmed.store(true, std::memory_order_release);
}

void TSoundTrigger::Disarm() noexcept {
  FArmed.store(false, std::memory_order_release);
}

void TSoundTrigger::Process(const int16_t* Samples, size_t Frames, int64_t FirstFrameNs,
                            uint32_t Peak) noexcept {
  if (!FArmed.load(std::memory_order_acquire)) {
    return;
  }
  // A new Arm was seen, so any sound followed before it is dropped.
  if (const uint32_t arming = FArming.load(std::memory_order_relaxed); arming != FSeenArming) {
    FSeenArming = arming;
    FInSound = false;
  }
  const uint32_t level = FLevel.load(std::memory_order_relaxed);
  // A buffer wholly under the level only adds quiet frames, ending a sound once more than 960 have
  // passed.
  if (Peak < level) {
    FQuietFrames += static_cast<int64_t>(Frames);
    FInSound = FInSound && FQuietFrames <= kGapFrames;
    return;
  }
  const int64_t hold = FHoldFrames.load(std::memory_order_relaxed);
  for (size_t frame = 0; frame < Frames; ++frame) {
    const bool loud = std::max(::Magnitude(Samples[2 * frame]), ::Magnitude(Samples[2 * frame + 1])) >= level;
    if (!loud) {
      if (FInSound && ++FQuietFrames > kGapFrames) {
        FInSound = false;
      }
      continue;
    }
    if (!FInSound) {
      FInSound = true;
      FSoundStartNs = FirstFrameNs + FrameNs(static_cast<int64_t>(frame));
      FSoundFrames = 0;
    } else {
      // The quiet frames since the last loud one count as part of the sound, plus this frame. For
      // example, loud samples at frames 0 and 100 give 100.
      FSoundFrames += FQuietFrames + 1;
    }
    FQuietFrames = 0;
    // With HoldMs 0 the hold is 0, so the first loud sample fires; HoldMs 10 needs 480 frames.
    if (FSoundFrames >= hold) {
      FFiredAtNs.store(FSoundStartNs, std::memory_order_release);
      FArmed.store(false, std::memory_order_release);
      FInSound = false;
      if (const auto notify = FNotify.load(std::memory_order_relaxed)) {
        notify(FContext.load(std::memory_order_relaxed));
      }
      return;
    }
  }
}
