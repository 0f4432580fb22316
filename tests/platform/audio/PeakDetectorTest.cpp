/*
 * Drives TPeakDetector with interleaved stereo 16-bit buffers of 2048 frames and checks what it
 * reports. Latest gives the last buffer's per-channel peaks in dBFS with a running buffer count,
 * and TakeHeld gives the loudest levels since the previous take. The last test has a capture
 * thread call Process while the main thread reads Latest, and checks that every reading belongs to
 * a single buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/PeakDetector.h"

namespace {

constexpr size_t kFrames = 2048;

std::vector<int16_t> Sine(double LeftDb, double RightDb) {
  std::vector<int16_t> samples(2 * kFrames);
  // The amplitude is 32768 scaled by 10^(dB/20): -20 gives 3276.8, rounded to 3277 at the crest,
  // which reads back as -20.00 dBFS.
  const double left = 32768 * std::pow(10.0, LeftDb / 20);
  const double right = 32768 * std::pow(10.0, RightDb / 20);
  for (size_t frame = 0; frame < kFrames; ++frame) {
    // A 1 kHz sine sampled at 48 kHz has a 48-frame period, so frame 12 lands on the crest and the
    // full amplitude is present in the buffer.
    const double wave = std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(frame) / 48000.0);
    samples[2 * frame] = static_cast<int16_t>(std::lround(left * wave));
    samples[2 * frame + 1] = static_cast<int16_t>(std::lround(right * wave));
  }
  return samples;
}

TEST(PeakDetectorTest, PeaksPerChannelInDbfs) {
  struct TCase {
    const char* Name;
    std::vector<int16_t> Samples;
    double Left, Right;
  };
  std::vector<int16_t> lastFrame(2 * kFrames, 0);
  lastFrame[2 * kFrames - 1] = -32768;  // the very last sample, right channel, negative full scale
  const double silence = -INFINITY;
  // One step, magnitude 1, is 20·log10(1/32768) ≈ -90.31 dBFS; -32768 reads as 0 dBFS, while the
  // all-zero left channel stays at minus infinity.
  const TCase cases[] = {
      {"sine -20/-6", Sine(-20, -6), -20, -6},
      {"silence", std::vector<int16_t>(2 * kFrames, 0), silence, silence},
      {"one sample", lastFrame, silence, 0},
      {"one step", std::vector<int16_t>(2 * kFrames, 1), -90.31, -90.31},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPeakDetector detector;
    detector.Process(c.Samples.data(), kFrames);
    const TPeakLevels peaks = detector.Latest();
    for (const auto& [measured, expected] : {std::pair{peaks.LeftDb(), c.Left}, {peaks.RightDb(), c.Right}}) {
      // Infinite expectations are compared exactly, because EXPECT_NEAR would subtract two
      // infinities and get NaN.
      if (std::isinf(expected)) {
        EXPECT_EQ(measured, expected);
      } else {
        EXPECT_NEAR(measured, expected, 0.01);
      }
    }
    // One Process call counts as one buffer.
    EXPECT_EQ(peaks.Buffers, 1u);
  }
}

TEST(PeakDetectorTest, HeldPeaksKeepTheLoudestBufferSinceTheLastTake) {
  TPeakDetector detector;
  const std::vector<int16_t> loud = Sine(-6, -12);
  const std::vector<int16_t> quiet = Sine(-40, -40);
  detector.Process(loud.data(), kFrames);
  detector.Process(quiet.data(), kFrames);
  // Latest reflects only the quiet buffer, while the held levels below still keep the loud one.
  EXPECT_NEAR(detector.Latest().LeftDb(), -40, 0.01);
  const TPeakLevels held = detector.TakeHeld();
  EXPECT_NEAR(held.LeftDb(), -6, 0.01);
  EXPECT_NEAR(held.RightDb(), -12, 0.01);
  // Both buffers since construction are counted in the held result.
  EXPECT_EQ(held.Buffers, 2u);
  // No buffer since: the latest one's peaks, not silence.
  EXPECT_NEAR(detector.TakeHeld().LeftDb(), -40, 0.01);
  // After a take, a single quiet buffer becomes the whole held result.
  detector.Process(quiet.data(), kFrames);
  EXPECT_NEAR(detector.TakeHeld().LeftDb(), -40, 0.01);
}

// The capture thread publishes while a reader takes: every reading is one buffer's pair, never the left of
// one buffer with the right of another, and the count only grows.
TEST(PeakDetectorTest, ReadersSeeWholeResultsWhileBuffersArrive) {
  TPeakDetector detector;
  std::atomic<bool> done{false};
  std::thread capture([&] {
    std::vector<int16_t> samples(2 * kFrames);
    for (int buffer = 1; buffer <= 20000; ++buffer) {
      // Levels run from 2 to 20001, a different one for each buffer and equal on both channels, so
      // a reading that mixed two buffers would show Left != Right.
      const auto level = static_cast<int16_t>(buffer % 30000 + 1);
      std::fill(samples.begin(), samples.end(), level);
      detector.Process(samples.data(), kFrames);
    }
    done = true;
  });
  uint32_t lastCount = 0;
  int mismatches = 0;
  while (!done) {
    const TPeakLevels latest = detector.Latest();
    mismatches += latest.Left != latest.Right ? 1 : 0;
    // The count must never go down between readings.
    EXPECT_GE(latest.Buffers, lastCount);
    lastCount = latest.Buffers;
  }
  capture.join();
  EXPECT_EQ(mismatches, 0);
  // After the join, every one of the 20000 buffers is counted.
  EXPECT_EQ(detector.Latest().Buffers, 20000u);
}

}  // namespace
