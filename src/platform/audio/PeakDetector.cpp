/*
 * Finds the largest magnitude of each channel in every stereo buffer and publishes the result as a
 * packed 64-bit word. FLatest holds the last buffer's peaks, and FHeld holds the running maximum
 * since the reader's last TakeHeld. Each word also carries the wrapping buffer count, which lets
 * TakeHeld tell whether any buffer came since the previous take.
 */
#include "platform/audio/PeakDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 17 bits hold 0 to 131071, room for the largest magnitude, 32768, which comes from the sample
// -32768.
constexpr uint64_t kPeakMask = (uint64_t{1} << 17) - 1;
constexpr uint32_t kCountMask = (uint32_t{1} << 30) - 1;

uint32_t Magnitude(int16_t Sample) {
  return static_cast<uint32_t>(std::abs(static_cast<int32_t>(Sample)));
}

}  // namespace

double TPeakLevels::ToDbfs(uint32_t Peak) {
  if (Peak == 0) {
    return -std::numeric_limits<double>::infinity();
  }
  // For example, 16384 gives 20 × log10(0.5), about -6.02 dBFS, and 32768 gives 0.
  return 20.0 * std::log10(static_cast<double>(Peak) / 32768.0);
}

uint64_t TPeakDetector::Pack(uint32_t Left, uint32_t Right, uint32_t Buffers) noexcept {
  return (Left & kPeakMask) | ((Right & kPeakMask) << 17) | (uint64_t{Buffers & kCountMask} << 34);
}

TPeakLevels TPeakDetector::Unpack(uint64_t Word) noexcept {
  return {static_cast<uint32_t>(Word & kPeakMask), static_cast<uint32_t>((Word >> 17) & kPeakMask),
          static_cast<uint32_t>(Word >> 34)};
}

void TPeakDetector::Process(const int16_t* Samples, size_t Frames) noexcept {
  uint32_t left = 0;
  uint32_t right = 0;
  for (size_t frame = 0; frame < Frames; ++frame) {
    left = std::max(left, Magnitude(Samples[2 * frame]));
    right = std::max(right, Magnitude(Samples[2 * frame + 1]));
  }
  FBuffers = (FBuffers + 1) & kCountMask;
  FLatest.store(Pack(left, right, FBuffers), std::memory_order_release);
  // Merge into the held peaks; a take in between only makes this buffer start the next span.
  uint64_t held = FHeld.load(std::memory_order_relaxed);
  uint64_t merged = 0;
  do {
    const TPeakLevels before = Unpack(held);
    // The held word takes this buffer's count, so the next take sees that a buffer arrived.
    merged = Pack(std::max(before.Left, left), std::max(before.Right, right), FBuffers);
  } while (!FHeld.compare_exchange_weak(held, merged, std::memory_order_release, std::memory_order_relaxed));
}

TPeakLevels TPeakDetector::Latest() const noexcept {
  return Unpack(FLatest.load(std::memory_order_acquire));
}

TPeakLevels TPeakDetector::TakeHeld() noexcept {
  // Keep the count, clear the peaks.
  uint64_t word = FHeld.load(std::memory_order_relaxed);
  TPeakLevels taken;
  do {
    taken = Unpack(word);
  } while (!FHeld.compare_exchange_weak(word, Pack(0, 0, taken.Buffers), std::memory_order_acq_rel,
                                        std::memory_order_relaxed));
  // An unchanged count means no buffer came since the last take, so the held peaks are zero; the
  // latest buffer's peaks are returned instead.
  if (taken.Buffers == FTakenCount) {
    return Latest();
  }
  FTakenCount = taken.Buffers;
  return taken;
}
