// The sound start's detector on buffers built by hand: when it fires, and from which sample it counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/SoundTrigger.h"

namespace {

// Nanoseconds per frame, truncated by integer division, so frame times computed from it run
// slightly early.
constexpr int64_t kFrameNs = 1'000'000'000 / TSoundTrigger::kSampleRate;
// Buffers start one second in, so a real firing time is never 0, the value FiredAtNs has right
// after Arm.
constexpr int64_t kBufferStartNs = 1'000'000'000;

// A stretch of Frames frames: silence, or a square tone of half-period 24 frames (1 kHz) at Amplitude on
// one channel or both.
struct TStretch {
  int64_t Frames;
  int16_t Amplitude;
  bool LeftOnly = false;
};

std::vector<int16_t> Build(const std::vector<TStretch>& Stretches) {
  std::vector<int16_t> samples;
  for (const TStretch& stretch : Stretches) {
    for (int64_t i = 0; i < stretch.Frames; ++i) {
      // The phase restarts at each stretch because i counts frames within it; an amplitude of 0
      // yields silence.
      const auto sample = static_cast<int16_t>(i % 48 < 24 ? stretch.Amplitude : -stretch.Amplitude);
      samples.push_back(sample);
      // Samples are interleaved left then right; LeftOnly leaves the right channel at zero.
      samples.push_back(stretch.LeftOnly ? int16_t{0} : sample);
    }
  }
  return samples;
}

// The callback is a plain function, so its count lives in a global that is reset before each use.
int Notified = 0;
void Count(void* /*Context*/) {
  ++Notified;
}

struct TCase {
  const char* Name;
  int64_t HoldMs;
  std::vector<TStretch> Sound;
  int64_t FiresFromFrame;  // -1: never
};

// The level is -30 dBFS (magnitude 1037).
TEST(SoundTriggerTest, FiresOnceForASoundThatLastsFromItsFirstLoudSample) {
  // 518 is half of 1037, about 6 dB under the level. The 96-frame click, shorter than the hold,
  // does not fire, but the tone that follows does, counting from frame 100 + 96 + 2000 = 2196.
  const TCase cases[] = {
      {"tone after silence", 10, {{1000, 0}, {2000, 8000}}, 1000},
      {"a single sample with no hold", 0, {{700, 0}, {1, 2000}, {1000, 0}}, 700},
      {"one channel is enough", 10, {{300, 0}, {1000, 8000, true}}, 300},
      {"exactly at the level", 10, {{10, 0}, {1000, 1037}}, 10},
      {"6 dB under the level", 10, {{5000, 518}}, -1},
      {"a click shorter than the hold", 10, {{100, 0}, {240, 16000}, {5000, 0}}, -1},
      {"a short click, a long gap, then a tone", 10, {{100, 0}, {96, 16000}, {2000, 0}, {1000, 8000}}, 2196},
      {"gaps within a sound's swing keep it one sound",
       10,
       {{100, 0}, {240, 8000}, {480, 0}, {240, 8000}},
       100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSoundTrigger trigger;
    Notified = 0;
    trigger.Arm(TSoundTrigger::Magnitude(-30), c.HoldMs, Count, nullptr);
    const std::vector<int16_t> samples = Build(c.Sound);
    // In buffers of 256 frames, so that sounds run across buffers.
    for (size_t first = 0; first < samples.size() / 2; first += 256) {
      const size_t frames = std::min<size_t>(256, samples.size() / 2 - first);
      trigger.Process(samples.data() + 2 * first, frames,
                      kBufferStartNs + static_cast<int64_t>(first) * kFrameNs);
    }
    // A sound that never fires leaves the trigger armed and the callback uncalled.
    if (c.FiresFromFrame < 0) {
      EXPECT_EQ(Notified, 0);
      EXPECT_TRUE(trigger.Armed());
      continue;
    }
    EXPECT_EQ(Notified, 1);
    EXPECT_FALSE(trigger.Armed());
    // The firing time is that of the sound's first loud sample, not of the sample at which the
    // hold was met.
    EXPECT_NEAR(static_cast<double>(trigger.FiredAtNs()),
                static_cast<double>(kBufferStartNs + c.FiresFromFrame * kFrameNs), 1000.0);
  }
}

TEST(SoundTriggerTest, StaysSilentAfterFiringUntilArmedAgain) {
  TSoundTrigger trigger;
  Notified = 0;
  trigger.Arm(TSoundTrigger::Magnitude(-20), 0, Count, nullptr);
  const std::vector<int16_t> tone = Build({{512, 16000}});
  trigger.Process(tone.data(), 512, kBufferStartNs);
  // A second loud buffer after firing does not notify again, because firing disarms the trigger.
  trigger.Process(tone.data(), 512, kBufferStartNs + 512 * kFrameNs);
  EXPECT_EQ(Notified, 1);
  trigger.Arm(TSoundTrigger::Magnitude(-20), 0, Count, nullptr);
  // Re-arming clears the firing time to 0.
  EXPECT_EQ(trigger.FiredAtNs(), 0);
  trigger.Process(tone.data(), 512, 5 * kBufferStartNs);
  EXPECT_EQ(Notified, 2);
  // The tone is loud from its very first sample, so the firing time equals the buffer's start
  // exactly.
  EXPECT_EQ(trigger.FiredAtNs(), 5 * kBufferStartNs);

  trigger.Arm(TSoundTrigger::Magnitude(-20), 0, Count, nullptr);
  trigger.Disarm();
  // After Disarm the tone is ignored.
  trigger.Process(tone.data(), 512, kBufferStartNs);
  EXPECT_EQ(Notified, 2);
}

TEST(SoundTriggerTest, LevelsBecomeTheSmallestMagnitudeAtOrAboveThem) {
  EXPECT_EQ(TSoundTrigger::Magnitude(0), 32768u);
  EXPECT_EQ(TSoundTrigger::Magnitude(-6.0206), 16384u);
  EXPECT_EQ(TSoundTrigger::Magnitude(-30), 1037u);
  // -96 dBFS is 32768·10^-4.8 ≈ 0.52, which rounds up to 1; -6.0206 dBFS is half scale, 16384.
  EXPECT_EQ(TSoundTrigger::Magnitude(-96), 1u);
}

}  // namespace
