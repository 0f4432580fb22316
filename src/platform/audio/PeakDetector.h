#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The peaks of one buffer, or of every buffer since the last take, per channel.
struct TPeakLevels {
  // Magnitude of the largest sample, 0 to 32768 (full scale).
  uint32_t Left = 0;
  uint32_t Right = 0;
  // Buffers analysed since capture began (counts on past 2^30 by wrapping to 0).
  uint32_t Buffers = 0;

  // In dBFS: 0 at full scale, minus infinity for silence.
  double LeftDb() const { return ToDbfs(Left); }
  double RightDb() const { return ToDbfs(Right); }
  double LouderDb() const { return ToDbfs(Left > Right ? Left : Right); }
  static double ToDbfs(uint32_t Peak);
};

// The peak detector behind the wave input: for every buffer of 16-bit interleaved stereo it finds the
// largest magnitude of each channel. Process runs on the capture thread and never blocks, allocates or
// waits: each result is published as one atomic word, which any other thread reads whole.
class TPeakDetector {
 public:
  // One buffer of Frames stereo frames (2 × Frames samples), left first.
  void Process(const int16_t* Samples, size_t Frames) noexcept;

  // The peaks of the latest buffer.
  TPeakLevels Latest() const noexcept;
  // The largest peaks of all buffers since the previous take (a meter that reads less often than buffers
  // arrive misses none), or the latest buffer's when none came since; starts the next span. One reader.
  TPeakLevels TakeHeld() noexcept;

 private:
  // Left in bits 0-16, right in bits 17-33, the buffer count in bits 34-63.
  static uint64_t Pack(uint32_t Left, uint32_t Right, uint32_t Buffers) noexcept;
  static TPeakLevels Unpack(uint64_t Word) noexcept;

  std::atomic<uint64_t> FLatest{0};
  std::atomic<uint64_t> FHeld{0};
  uint32_t FBuffers = 0;     // the capture thread's own count
  uint32_t FTakenCount = 0;  // the reader's: the count at the previous take
  static_assert(std::atomic<uint64_t>::is_always_lock_free);
};
