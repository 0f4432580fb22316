#pragma once

#include <cstddef>
#include <cstdint>

// Where a wave input delivers what it captures. Capture runs on the audio library's thread for every buffer
// and must never block, lock, allocate or touch the windows.
class TCaptureSink {
 public:
  // One buffer of Frames stereo frames (2 × Frames samples of 16 bits, left first). FirstFrameNs is when
  // its first frame was captured, in nanoseconds of std::chrono::steady_clock (the monotonic clock).
  virtual void Capture(const int16_t* Samples, size_t Frames, int64_t FirstFrameNs) noexcept = 0;

 protected:
  ~TCaptureSink() = default;
};
