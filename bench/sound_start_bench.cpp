// sound_start_bench [ROUNDS=30] [CPU_SECONDS=10]: the sound start on a real ALSA capture device (a FIFO
// behind ALSA's file plugin, in an ALSA configuration of the program's own), fed as a sound card delivers: a
// buffer of 2048 frames every 42.7 ms, written when its last frame is due. Per round: stand-by, half a second
// of silence, then a -6 dBFS tone from a random frame. Prints, p50/p99 over the rounds:
//   start latency     the write of the buffer holding the tone's first sample to the start operation
//   backdating error  the time the start stepped the timer by, less the true time since that sample
// then the processor time of the whole process over CPU_SECONDS of capture while armed (silence, so the
// trigger listens throughout) beside the same capture with the sound start off.
// Runs offscreen (QT_QPA_PLATFORM=offscreen unless set) in a temporary working directory.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Percentiles.h"
#include "app/Application.h"
#include "control/ClockOperations.h"
#include "core/ClockModel.h"
#include "platform/audio/WaveIn.h"

namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double CpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// The card: buffers of the capture's size, paced in real time; silence, or the tone from a chosen frame on.
class TPacedFeeder {
 public:
  explicit TPacedFeeder(int Fd) : FFd(Fd), FThread([this] { Run(); }) {}
  ~TPacedFeeder() {
    FStop = true;
    FThread.join();
  }
  TPacedFeeder(const TPacedFeeder&) = delete;
  TPacedFeeder& operator=(const TPacedFeeder&) = delete;

  void ToneAfterFrames(int64_t Frames) {
    FOnsetNs = 0;
    FWrittenNs = 0;
    FOnsetFrame = FWritten.load() + kFrames + Frames;  // past the buffer already made ready
  }
  void Silence() { FOnsetFrame = std::numeric_limits<int64_t>::max(); }
  // When the tone's first frame was captured, and when the buffer holding it was written; 0 before.
  int64_t OnsetNs() const { return FOnsetNs; }
  int64_t WrittenNs() const { return FWrittenNs; }

 private:
  static constexpr int64_t kFrames = TWaveIn::kFramesPerBuffer;

  void Run() {
    std::vector<int16_t> chunk(2 * kFrames);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const double amplitude = 32768 * std::pow(10.0, -6.0 / 20);
    while (!FStop) {
      const int64_t first = FWritten;
      const int64_t onset = FOnsetFrame;
      for (int64_t i = 0; i < kFrames; ++i) {
        const int64_t frame = first + i;
        const double wave =
            frame >= onset
                ? amplitude *
                      std::sin(2 * std::numbers::pi * static_cast<double>((frame - onset) % 48) / 48.0 + 0.5)
                : 0.0;
        chunk[static_cast<size_t>(2 * i)] = chunk[static_cast<size_t>(2 * i + 1)] =
            static_cast<int16_t>(std::lround(wave));
      }
      next.tv_nsec += kFrames * 1'000'000'000L / 48000;
      if (next.tv_nsec >= 1'000'000'000L) {
        next.tv_nsec -= 1'000'000'000L;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      if (write(FFd, chunk.data(), chunk.size() * sizeof(int16_t)) <= 0) {
        continue;
      }
      const int64_t written = NowNs();
      if (onset >= first && onset < first + kFrames && FOnsetNs == 0) {
        FOnsetNs = written - (first + kFrames - onset) * 1'000'000'000 / 48000;
        FWrittenNs = written;
      }
      FWritten = first + kFrames;
    }
  }

  int FFd;
  std::atomic<bool> FStop{false};
  std::atomic<int64_t> FWritten{0};
  std::atomic<int64_t> FOnsetFrame{std::numeric_limits<int64_t>::max()};
  std::atomic<int64_t> FOnsetNs{0};
  std::atomic<int64_t> FWrittenNs{0};
  std::thread FThread;
};

void WriteSettings(bool AutoStart) {
  std::ofstream("Fennimark.ini") << "[TRIGGER]\nAUTOSTART=" << (AutoStart ? 1 : 0)
                                 << "\nSTARTLEVEL=-30\nHOLDMS=10\n[Main]\nInputDevNo=0\n";
}

// Processor time of the process over Seconds of capture in stand-by.
double CaptureCpu(bool AutoStart, int Seconds) {
  WriteSettings(AutoStart);
  TApplication app;
  app.Show();
  app.Operations().Run(TOperation::ToTimerMode);
  app.Operations().Run(TOperation::Standby);
  if (!QTest::qWaitFor([&] { return app.Model().Trigger() == TTriggerState::Armed || !AutoStart; }, 5000)) {
    std::fprintf(stderr, "the sound start was not armed\n");
  }
  QTest::qWait(500);
  const double before = CpuSeconds();
  QTest::qWait(Seconds * 1000);
  return CpuSeconds() - before;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  const int cpuSeconds = argc > 2 ? std::atoi(argv[2]) : 10;

  QTemporaryDir work;
  QDir::setCurrent(work.path());
  const std::string fifo = work.filePath(QStringLiteral("capture.fifo")).toStdString();
  const std::string config = work.filePath(QStringLiteral("alsa.conf")).toStdString();
  mkfifo(fifo.c_str(), 0600);
  std::ofstream(config)
      << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"/dev/null\"\n  infile \"" << fifo
      << "\"\n  format \"raw\"\n}\n";
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  auto feeder = std::make_unique<TPacedFeeder>(fd);

  std::vector<double> latencies;
  std::vector<double> errors;
  {
    WriteSettings(true);
    TApplication app;
    app.Show();
    int64_t startedNs = 0;
    int64_t steppedMs = 0;
    QObject::connect(&app.Operations(), &TClockOperations::StartedFromSound, [&](int64_t SinceMs) {
      startedNs = NowNs();
      steppedMs = SinceMs;
    });
    app.Operations().Run(TOperation::ToTimerMode);
    std::minstd_rand random(11);
    for (int round = 0; round < rounds; ++round) {
      startedNs = 0;
      app.Operations().Run(TOperation::Standby);
      if (!QTest::qWaitFor([&] { return app.Model().Trigger() == TTriggerState::Armed; }, 6000)) {
        std::fprintf(stderr, "round %d: the sound start was not armed\n", round);
        return 1;
      }
      QTest::qWait(500);
      feeder->ToneAfterFrames(std::uniform_int_distribution<int64_t>(0, 2047)(random));
      if (!QTest::qWaitFor([&] { return startedNs != 0; }, 3000)) {
        std::fprintf(stderr, "round %d: the tone did not start the timer\n", round);
        return 1;
      }
      latencies.push_back(static_cast<double>(startedNs - feeder->WrittenNs()) / 1e6);
      errors.push_back(std::abs(static_cast<double>(steppedMs) -
                                static_cast<double>(startedNs - feeder->OnsetNs()) / 1e6));
      feeder->Silence();
      QTest::qWait(200);
      app.Operations().Run(TOperation::Stop);
    }
  }
  std::printf(
      "sound start over %d rounds: start latency p50 %.1f ms, p99 %.1f ms; backdating error p50 %.1f ms, "
      "p99 %.1f ms\n",
      rounds, Percentile(latencies, 0.5), Percentile(latencies, 0.99), Percentile(errors, 0.5),
      Percentile(errors, 0.99));
  // Alternating, five of each: the median of each.
  std::vector<double> off;
  std::vector<double> armed;
  for (int run = 0; run < 5; ++run) {
    off.push_back(CaptureCpu(false, cpuSeconds));
    armed.push_back(CaptureCpu(true, cpuSeconds));
  }
  const double offMedian = Percentile(off, 0.5);
  const double armedMedian = Percentile(armed, 0.5);
  std::printf(
      "processor time over %d s of capture (median of 5): sound start off %.3f s, armed %.3f s (%.2f x)\n",
      cpuSeconds, offMedian, armedMedian, offMedian > 0 ? armedMedian / offMedian : 0.0);
  feeder.reset();
  close(fd);
  return 0;
}
