#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Listens for the first sound at or above a level, on the capture thread, without lock or allocation.
//
// A sample is loud when its magnitude on either channel reaches the level. A sound begins with a loud
// sample and goes on while loud samples follow each other within kGapMs (a low tone's swing through zero
// is part of the sound, not its end); it fires once it has lasted HoldMs from its first loud sample to
// the latest (0: the first loud sample fires). Once fired it stays silent until armed again.
class TSoundTrigger {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int64_t kGapMs = 20;

  // The level's magnitude (0 to 32768) for a level in dBFS: the smallest sample magnitude at or above it.
  static uint32_t Magnitude(double LevelDb);

  // Listens afresh for a sound at or above Level (a magnitude) lasting HoldMs; Notify(Context) is called
  // once, on the capture thread, when it fires. Any thread; a sound in progress is forgotten.
  void Arm(uint32_t Level, int64_t HoldMs, void (*Notify)(void*), void* Context) noexcept;
  // Listens no more. Any thread.
  void Disarm() noexcept;
  bool Armed() const noexcept { return FArmed.load(std::memory_order_acquire); }
  // When the first loud sample of the sound that fired was captured (steady_clock nanoseconds), once a
  // notification came; the firing disarms.
  int64_t FiredAtNs() const noexcept { return FFiredAtNs.load(std::memory_order_acquire); }

  // One buffer, as TCaptureSink::Capture receives it, with its largest magnitude on either channel where the
  // caller knows it already (a buffer wholly under the level then costs no pass over its samples). Capture
  // thread only.
  void Process(const int16_t* Samples, size_t Frames, int64_t FirstFrameNs, uint32_t Peak = 32768) noexcept;

 private:
  std::atomic<bool> FArmed{false};
  std::atomic<uint32_t> FArming{0};  // bumped by each Arm, so that the capture thread starts afresh
  std::atomic<uint32_t> FLevel{0};
  std::atomic<int64_t> FHoldFrames{0};
  std::atomic<int64_t> FFiredAtNs{0};
  std::atomic<void (*)(void*)> FNotify{nullptr};
  std::atomic<void*> FContext{nullptr};
  static_assert(std::atomic<int64_t>::is_always_lock_free);

  // The capture thread's own.
  uint32_t FSeenArming = 0;
  bool FInSound = false;
  int64_t FSoundStartNs = 0;
  int64_t FSoundFrames = 0;  // frames from the sound's first loud sample to its latest
  int64_t FQuietFrames = 0;  // frames since the latest loud sample
};
