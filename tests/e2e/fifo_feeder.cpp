// fifo_feeder FIFO [DBFS=-20]: writes a 1 kHz sine of 16-bit stereo at 48000 frames a second into FIFO,
// paced in real time in buffers of 8192 bytes, as a sound card would deliver it, until killed.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fifo_feeder FIFO [DBFS]\n");
    return 2;
  }
  // Read-write: opening never waits for a reader, and the writes wait while nobody reads.
  const int fd = open(argv[1], O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const double amplitude = 32768 * std::pow(10.0, (argc > 2 ? std::atof(argv[2]) : -20.0) / 20);
  constexpr int kFrames = 2048;
  constexpr long kPeriodNs = 1'000'000'000L * kFrames / 48000;
  std::vector<int16_t> buffer(2 * kFrames);
  for (int frame = 0; frame < kFrames; ++frame) {  // 2048 frames hold 42⅔ periods: phase jumps are harmless
    const auto sample =
        static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * (frame % 48) / 48.0)));
    buffer[2 * frame] = buffer[2 * frame + 1] = sample;
  }
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (;;) {
    if (write(fd, buffer.data(), buffer.size() * sizeof(int16_t)) < 0) {
      std::perror("write");
      return 1;
    }
    next.tv_nsec += kPeriodNs;
    if (next.tv_nsec >= 1'000'000'000L) {
      next.tv_nsec -= 1'000'000'000L;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}
