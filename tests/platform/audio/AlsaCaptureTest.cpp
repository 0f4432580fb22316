// The stand-by on a real ALSA capture device: an ALSA configuration of the test's own (ALSA_CONFIG_PATH, in
// place of the machine's, whose sound-server plugins stay unloaded) makes the one device ALSA's file plugin,
// which records what a feeder writes into a FIFO.
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "FakeGlobalHotKeys.h"
#include "FakeWaveIn.h"
#include "QtPrinters.h"
#include "control/ClockOperations.h"
#include "core/ActionGuard.h"
#include "platform/audio/CaptureSink.h"
#include "platform/audio/PeakDetector.h"
#include "platform/audio/WaveIn.h"
#include "timer/SVATimer.h"

namespace {

namespace fs = std::filesystem;

// Writes a 1 kHz sine (or silence) of 16-bit stereo into a FIFO whenever it has room, in writes of 4096
// bytes, which a pipe takes whole or not at all. Nothing until Feed is first called. The file plugin's slave
// has no clock, so the device records as fast as data comes, and each of its reads takes what the FIFO
// holds then: a FIFO kept full is what makes every read whole, with no stale samples in the buffer.
class TFifoFeeder {
 public:
  explicit TFifoFeeder(int Fd) : FFd(Fd), FThread([this] { Run(); }) {}
  ~TFifoFeeder() {
    FStop = true;
    FThread.join();
  }
  TFifoFeeder(const TFifoFeeder&) = delete;
  TFifoFeeder& operator=(const TFifoFeeder&) = delete;

  // Peak amplitudes in dBFS; minus infinity for silence. Noise: random samples within the amplitudes.
  void Feed(double LeftDb, double RightDb, bool Noise = false) {
    FLeft = Amplitude(LeftDb);
    FRight = Amplitude(RightDb);
    FNoise = Noise;
    FFeeding = true;
  }

 private:
  static constexpr size_t kFrames = 1024;

  static double Amplitude(double Db) { return std::isinf(Db) ? 0.0 : 32768 * std::pow(10.0, Db / 20); }

  void Run() {
    std::vector<int16_t> chunk(2 * kFrames);
    uint64_t frame = 0;
    while (!FStop) {
      pollfd room{FFd, POLLOUT, 0};
      if (!FFeeding || poll(&room, 1, 20) <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(FFeeding ? 0 : 10));
        continue;
      }
      const double left = FLeft;
      const double right = FRight;
      for (size_t i = 0; i < kFrames; ++i) {
        const double wave =
            FNoise ? std::uniform_real_distribution<double>(-1.0, 1.0)(FRandom)
                   : std::sin(2 * std::numbers::pi * static_cast<double>((frame + i) % 48) / 48.0);
        chunk[2 * i] = static_cast<int16_t>(std::lround(left * wave));
        chunk[2 * i + 1] = static_cast<int16_t>(std::lround(right * wave));
      }
      if (write(FFd, chunk.data(), chunk.size() * sizeof(int16_t)) > 0) {
        frame += kFrames;
      }
    }
  }

  int FFd;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FFeeding{false};
  std::atomic<double> FLeft{0};
  std::atomic<double> FRight{0};
  std::atomic<bool> FNoise{false};
  std::minstd_rand FRandom{7};
  std::thread FThread;
};

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Writes silence, or a 1 kHz sine from a chosen frame on, into a FIFO at the pace of a sound card: a buffer
// of the capture's size every 2048 / 48000 s, each written as its last frame is due, so that frame n of a
// buffer written at time t was "captured" at t - (2048 - n) / 48000 s. (The file plugin hands over whatever
// one read of the FIFO brings: whole buffers keep stale samples out.) Keeps when the tone's first frame was.
class TPacedFeeder {
 public:
  explicit TPacedFeeder(int Fd) : FFd(Fd), FThread([this] { Run(); }) {}
  ~TPacedFeeder() {
    FStop = true;
    FThread.join();
  }
  TPacedFeeder(const TPacedFeeder&) = delete;
  TPacedFeeder& operator=(const TPacedFeeder&) = delete;

  // The tone at Db dBFS, beginning on the second frame of the first buffer at least AfterMs from the
  // frames written so far: near a buffer's start, so that a start not backdated would come a buffer late.
  void ToneAfter(int64_t AfterMs, double Db) {
    FOnsetNs = 0;
    FAmplitude = 32768 * std::pow(10.0, Db / 20);
    FOnsetFrame = (FWritten.load() + AfterMs * 48 + kFrames - 1) / kFrames * kFrames + 1;
  }
  void Silence() { FOnsetFrame = std::numeric_limits<int64_t>::max(); }
  // When the tone's first frame was captured (steady_clock nanoseconds), and when the buffer holding it was
  // written, once written; 0 before.
  int64_t OnsetNs() const { return FOnsetNs; }
  int64_t WrittenNs() const { return FWrittenNs; }

 private:
  static constexpr int64_t kFrames = TWaveIn::kFramesPerBuffer;

  void Run() {
    std::vector<int16_t> chunk(2 * kFrames);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!FStop) {
      const int64_t first = FWritten;
      const int64_t onset = FOnsetFrame;
      for (int64_t i = 0; i < kFrames; ++i) {
        const int64_t frame = first + i;
        const double wave =
            frame >= onset
                ? FAmplitude *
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
      if (onset >= first && onset < first + kFrames && FOnsetNs == 0) {
        FWrittenNs = NowNs();
        FOnsetNs = FWrittenNs - (first + kFrames - onset) * 1'000'000'000 / 48000;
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
  std::atomic<double> FAmplitude{0};
  std::thread FThread;
};

// The system's wave input, watched: the latest one made is reachable through Current(), with what its
// capture has analysed.
class TWatchedWaveIn final : public TWaveIn, private TCaptureSink {
 public:
  TWatchedWaveIn() : FWaveIn(CreateWaveIn()) {
    Current() = this;
    FWaveIn->SetOutput(this);
  }
  ~TWatchedWaveIn() override {
    FWaveIn.reset();
    if (Current() == this) {
      Current() = nullptr;
    }
  }
  TWatchedWaveIn(const TWatchedWaveIn&) = delete;
  TWatchedWaveIn& operator=(const TWatchedWaveIn&) = delete;
  static TWatchedWaveIn*& Current() {
    static TWatchedWaveIn* current = nullptr;
    return current;
  }

  void SetDeviceId(int32_t Id) override { FWaveIn->SetDeviceId(Id); }
  int32_t DeviceId() const override { return FWaveIn->DeviceId(); }
  void SetOutput(TCaptureSink* Sink) override { FOutput = Sink; }
  void Start() override { FWaveIn->Start(); }
  bool Capturing() const override { return FWaveIn->Capturing(); }

  // The peaks of the latest buffer captured.
  TPeakLevels Latest() const { return FPeaks.Latest(); }
  // When the first buffer reached the capture whose peak was at least Magnitude, from now on; 0 before.
  void WatchForLoud(uint32_t Magnitude) {
    FLoudArrivedNs = 0;
    FLoud = Magnitude;
  }
  int64_t LoudArrivedNs() const { return FLoudArrivedNs; }

 private:
  void Capture(const int16_t* Samples, size_t Frames, int64_t FirstFrameNs) noexcept override {
    FPeaks.Process(Samples, Frames);
    if (const TPeakLevels peaks = FPeaks.Latest();
        FLoudArrivedNs == 0 && std::max(peaks.Left, peaks.Right) >= FLoud) {
      FLoudArrivedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    }
    if (FOutput != nullptr) {
      FOutput->Capture(Samples, Frames, FirstFrameNs);
    }
  }

  TPeakDetector FPeaks;
  std::atomic<uint32_t> FLoud{std::numeric_limits<uint32_t>::max()};
  std::atomic<int64_t> FLoudArrivedNs{0};
  TCaptureSink* FOutput = nullptr;
  std::unique_ptr<TWaveIn> FWaveIn;
};

// The device: an ALSA configuration whose default PCM it is, the FIFO held open for reading and writing
// (so that ALSA's open of it never blocks), the feeder, and the real wave input, watched, for the clock
// made meanwhile. Destroyed after the clock, so that the feeder runs until the capture has ended.
class TAlsaFifoDevice {
 protected:
  TAlsaFifoDevice()
      : FFifo(fs::path(FHome.path().toStdString()) / "capture.fifo"),
        FConfig(fs::path(FHome.path().toStdString()) / "alsa.conf") {
    if (const char* previous = std::getenv("ALSA_CONFIG_PATH")) {
      FPreviousConfig = previous;
    }
    WriteConfig(true);
    setenv("ALSA_CONFIG_PATH", FConfig.c_str(), 1);
    OpenFifo();
    SetWaveInFactory([] { return std::make_unique<TWatchedWaveIn>(); });
  }
  ~TAlsaFifoDevice() {
    SetWaveInFactory([] { return std::make_unique<TFakeWaveIn>(); });
    FFeeder.reset();
    FPacedFeeder.reset();
    close(FFd);
    if (FPreviousConfig) {
      setenv("ALSA_CONFIG_PATH", FPreviousConfig->c_str(), 1);
    } else {
      unsetenv("ALSA_CONFIG_PATH");
    }
  }

  // The configuration: the FIFO's device, or a default device that no machine has (PortAudio needs one
  // to be named).
  void WriteConfig(bool WithDevice) const {
    std::ofstream config(FConfig);
    config << "# the test's own: nothing of the machine's ALSA set-up\n";
    if (WithDevice) {
      config << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"/dev/null\"\n  infile \""
             << FFifo.string() << "\"\n  format \"raw\"\n}\n";
    } else {
      config << "pcm.!default {\n  type hw\n  card 99\n}\n";
    }
  }

  // How many open files of this process read or write the FIFO, ours included.
  int FifoOpenings() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      count += fs::read_symlink(entry.path(), error) == FFifo ? 1 : 0;
    }
    return count;
  }

  void OpenFifo() {
    mkfifo(FFifo.c_str(), 0600);
    FFd = open(FFifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    FFeeder = std::make_unique<TFifoFeeder>(FFd);
  }

  QTemporaryDir FHome;
  fs::path FFifo;
  fs::path FConfig;
  int FFd = -1;
  std::unique_ptr<TFifoFeeder> FFeeder;
  std::unique_ptr<TPacedFeeder> FPacedFeeder;  // in the feeder's place, where a test wants one
  std::optional<std::string> FPreviousConfig;
};

class AlsaCaptureTest : public TAlsaFifoDevice, public TAppFixture {
 protected:
  AlsaCaptureTest() {
    FPreviousReport = SetActionErrorReport([this](const QString& message) { FErrors << message; });
  }
  ~AlsaCaptureTest() override { SetActionErrorReport(FPreviousReport); }

  void TimerModeRunning() {
    ClickOnPanel("TimerModeTab");
    ClickOnPanel("StartKey");
    Operations().Run(TOperation::SetTimer, {QStringLiteral("00:01:05"), 65400});
    Clock().StopwatchTick();
  }
  QString TimerShows() { return LabelText(Clock(), "TimerHms") + LabelText(Clock(), "TimerTenths"); }
  QWidget* StandbyMeter() { return Control(Panel(), "StandbyMeter"); }
  // Within 0.5 dB; silence only as silence.
  static bool Near(double Measured, double Expected) {
    return std::isinf(Expected) ? Measured == Expected : std::abs(Measured - Expected) <= 0.5;
  }
  static TWatchedWaveIn& WaveIn() { return *TWatchedWaveIn::Current(); }
  // Waits until the capture has analysed Count more buffers.
  static bool BuffersArrive(uint32_t Count) {
    const uint32_t from = WaveIn().Latest().Buffers;
    return QTest::qWaitFor([&] { return WaveIn().Latest().Buffers >= from + Count; }, 10000);
  }

  TActionErrorReport FPreviousReport;
  QStringList FErrors;
};

struct TSignal {
  double Left, Right;
  const char* MeterName;
};

void PrintTo(const TSignal& Signal, std::ostream* Out) {
  *Out << Signal.MeterName;
}

class AlsaSignalTest : public AlsaCaptureTest, public ::testing::WithParamInterface<TSignal> {};

// Without InputDevNo the first device records; here that is the FIFO's. Each signal comes from the start
// of its own capture and FIFO: the capture reads ahead of the feeder, so a change of signal would arrive
// after as much data as the FIFO and the device's buffer hold.
TEST_P(AlsaSignalTest, ReadsItsLevel) {
  const TSignal& c = GetParam();
  FFeeder->Feed(c.Left, c.Right);
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StandbyKey");
  QTRY_VERIFY(WaveIn().Capturing());
  ASSERT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
  EXPECT_EQ(WaveIn().DeviceId(), 0);
  const auto reads = [&c] {
    const TPeakLevels peaks = WaveIn().Latest();
    return peaks.Buffers > 0 && Near(peaks.LeftDb(), c.Left) && Near(peaks.RightDb(), c.Right);
  };
  EXPECT_TRUE(QTest::qWaitFor(reads, 10000));
  ASSERT_TRUE(BuffersArrive(8));
  EXPECT_TRUE(reads()) << WaveIn().Latest().LeftDb() << " dB, " << WaveIn().Latest().RightDb() << " dB";
  QTRY_COMPARE(StandbyMeter()->accessibleName(), QString::fromLatin1(c.MeterName));
}

INSTANTIATE_TEST_SUITE_P(SineAndSilence, AlsaSignalTest,
                         ::testing::Values(TSignal{-20, -26, "Input level -20 dB"},
                                           TSignal{-INFINITY, -INFINITY, "Input level silence"}));

TEST_F(AlsaCaptureTest, StandbyWhileRunningStopsTheTimerAndASecondKeepsTheOneCapture) {
  TimerModeRunning();
  FFeeder->Feed(-10, -10);
  const QString shown = TimerShows();
  const int before = FifoOpenings();
  TFakeGlobalHotKeys::Current()->Press(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
  ASSERT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_EQ(Model().TimerMs(), 65500);
  EXPECT_EQ(TimerShows(), shown);
  EXPECT_TRUE(PanelKeyDown("StandbyKey"));
  EXPECT_FALSE(PanelKeyDown("StartKey") || PanelKeyDown("StopKey"));
  EXPECT_TRUE(Model().Standby());
  QTRY_VERIFY(WaveIn().Capturing());
  ASSERT_TRUE(BuffersArrive(2));
  const int capturing = FifoOpenings();
  EXPECT_EQ(capturing, before + 1);  // the device reads the FIFO once

  ClickOnPanel("StartKey");
  ClickOnPanel("StandbyKey");
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(PanelKeyDown("StandbyKey"));
  EXPECT_EQ(FifoOpenings(), capturing);
  EXPECT_TRUE(BuffersArrive(2));  // the capture goes on
  EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
}

// The error reaches the action guard once; the timer is stopped and nothing records, so STOP is latched.
TEST_F(AlsaCaptureTest, ANumberOutsideTheDevicesIsShownAndStopIsLatched) {
  Restart("[Main]\nInputDevNo=3\n");
  TimerModeRunning();
  TFakeGlobalHotKeys::Current()->Press(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
  QTRY_COMPARE(FErrors.size(), 1);
  EXPECT_EQ(FErrors[0].toStdString(),
            "Audio input device 3 cannot be opened: only device 0 is present. PortAudio: Invalid device.");
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_FALSE(Model().Standby());
  EXPECT_FALSE(WaveIn().Capturing());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
  EXPECT_FALSE(PanelKeyDown("StandbyKey") || PanelKeyDown("StartKey"));
  EXPECT_FALSE(StandbyMeter()->isVisible());
}

// With a configuration that names no device, whatever the machine has: none records.
TEST_F(AlsaCaptureTest, NoInputDeviceAtAllIsShown) {
  WriteConfig(false);
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StandbyKey");
  QTRY_COMPARE(FErrors,
               QStringList{QStringLiteral("Audio input device 0 cannot be opened: there is no audio input "
                                          "device. PortAudio: Device unavailable.")});
  EXPECT_FALSE(Model().Standby());
  EXPECT_TRUE(PanelKeyDown("StopKey"));
}

// The sound start on the real device. Noise 6 dB under the level never starts the timer; with the feeder
// paced as a sound card delivers, a tone after silence starts it, and at its next step the timer's value
// is the time since the tone's first sample; a second stand-by arms again.
TEST_F(AlsaCaptureTest, NoiseUnderTheLevelNeverStartsTheTimer) {
  Restart("[TRIGGER]\nAUTOSTART=1\nSTARTLEVEL=-30\nHOLDMS=10\n");
  FFeeder->Feed(-36, -36, true);
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StandbyKey");
  QTRY_COMPARE(Model().Trigger(), TTriggerState::Armed);
  ASSERT_TRUE(BuffersArrive(10 * 48000 / 2048));  // 10 s of sound, read as fast as the FIFO fills
  EXPECT_FALSE(Model().Running());
  EXPECT_EQ(Model().Trigger(), TTriggerState::Armed);
  EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
}

TEST_F(AlsaCaptureTest, ATonePacedInRealTimeStartsTheTimerBackdatedToItsFirstSample) {
  for (const char* direction : {"CountUpKey", "CountDownKey"}) {
    SCOPED_TRACE(direction);
    Restart("[TRIGGER]\nAUTOSTART=1\nSTARTLEVEL=-30\n");
    FFeeder.reset();
    FPacedFeeder = std::make_unique<TPacedFeeder>(FFd);
    TPacedFeeder& feeder = *FPacedFeeder;
    ClickOnPanel("TimerModeTab");
    ClickOnPanel(direction);
    Operations().Run(TOperation::SetTimer, {QStringLiteral("00:01:00"), 60000});
    for (int round = 0; round < 2; ++round) {
      ClickOnPanel("StandbyKey");
      QTRY_COMPARE(Model().Trigger(), TTriggerState::Armed);
      QTest::qWait(300);
      ASSERT_FALSE(Model().Running());
      const int64_t from = Model().TimerMs();
      // Each change of the value while running, and when it came.
      std::vector<std::pair<int64_t, int64_t>> steps;
      const QMetaObject::Connection watching =
          QObject::connect(&Model(), &TClockModel::Changed, &Model(), [&](TClockFields Fields) {
            if ((Fields & TClockField::TimerValue) && Model().Running()) {
              steps.emplace_back(NowNs(), Model().TimerMs());
            }
          });
      WaveIn().WatchForLoud(1037);  // -30 dBFS
      feeder.ToneAfter(100, -6);
      QTRY_VERIFY(Model().Running());
      // A step of the running timer a moment later: the value has moved by the time since the tone's first
      // sample.
      ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() >= 3; }, 2000));
      QObject::disconnect(watching);
      // The capture can know the sound only from when its buffer reaches it: on a busy machine the audio
      // thread may run later than the FIFO was written, and the stream's timing is then as late. A step
      // seen late by a busy main thread only adds to the time since: the step seen soonest is compared.
      // How late that was is known only roughly (when the audio thread saw the buffer, which a busy
      // machine delays as well), so it only widens the bound on the late side. On the early side, the delay
      // the FIFO's device reports behind a buffer may count the buffer after it, already taken from the
      // FIFO, when the audio thread runs late: the timer may then be up to a buffer ahead of the tone.
      const int64_t bufferMs = TWaveIn::kFramesPerBuffer * 1000 / TWaveIn::kSampleRate;
      const int64_t late = std::max<int64_t>(0, (WaveIn().LoudArrivedNs() - feeder.WrittenNs()) / 1'000'000);
      int64_t nearest = std::numeric_limits<int64_t>::max();  // real time since the tone less the timer's
      for (const auto& [at, value] : steps) {
        const int64_t since = (at - feeder.OnsetNs()) / 1'000'000;
        nearest = std::min(nearest, since - std::abs(value - from));
      }
      EXPECT_GE(nearest, -bufferMs - 20) << late << " ms late";
      EXPECT_LE(nearest - late, 20) << late << " ms late";
      EXPECT_EQ(Model().Trigger(), TTriggerState::Fired);
      feeder.Silence();
      QTest::qWait(200);  // the tone's last buffers go through before the next stand-by
      ClickOnPanel("StopKey");
    }
  }
  EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
}

}  // namespace
