// The stand-by on a real ALSA capture device: a private ALSA configuration (under a HOME of the test's own)
// makes the default device ALSA's file plugin, which records what a feeder writes into a FIFO.
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "FakeGlobalHotKeys.h"
#include "FakeWaveIn.h"
#include "QtPrinters.h"
#include "control/ClockOperations.h"
#include "core/ActionGuard.h"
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

  // Peak amplitudes in dBFS; minus infinity for silence.
  void Feed(double LeftDb, double RightDb) {
    FLeft = Amplitude(LeftDb);
    FRight = Amplitude(RightDb);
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
        const double wave = std::sin(2 * std::numbers::pi * static_cast<double>((frame + i) % 48) / 48.0);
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
  std::thread FThread;
};

// The system's wave input, watched: the latest one made is reachable through Current(), with what its
// capture has analysed.
class TWatchedWaveIn final : public TWaveIn {
 public:
  TWatchedWaveIn() : FWaveIn(CreateWaveIn()) { Current() = this; }
  ~TWatchedWaveIn() override {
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
  void SetOutput(TPeakDetector* Detector) override {
    FOutput = Detector;
    FWaveIn->SetOutput(Detector);
  }
  void Start() override { FWaveIn->Start(); }
  bool Capturing() const override { return FWaveIn->Capturing(); }

  // The peaks of the latest buffer captured.
  TPeakLevels Latest() const { return FOutput != nullptr ? FOutput->Latest() : TPeakLevels{}; }

 private:
  std::unique_ptr<TWaveIn> FWaveIn;
  const TPeakDetector* FOutput = nullptr;
};

// The device: a HOME whose .asoundrc defines the default PCM, the FIFO held open for reading and writing
// (so that ALSA's open of it never blocks), the feeder, and the real wave input, watched, for the clock
// made meanwhile. Destroyed after the clock, so that the feeder runs until the capture has ended.
class TAlsaFifoDevice {
 protected:
  TAlsaFifoDevice() : FFifo(fs::path(FHome.path().toStdString()) / "capture.fifo") {
    if (const char* home = std::getenv("HOME")) {
      FPreviousHome = home;
    }
    setenv("HOME", FHome.path().toLocal8Bit().constData(), 1);
    std::ofstream(fs::path(FHome.path().toStdString()) / ".asoundrc")
        << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \""
        << FFifo.string() << "\"\n  format \"raw\"\n}\n";
    OpenFifo();
    SetWaveInFactory([] { return std::make_unique<TWatchedWaveIn>(); });
  }
  ~TAlsaFifoDevice() {
    SetWaveInFactory([] { return std::make_unique<TFakeWaveIn>(); });
    FFeeder.reset();
    close(FFd);
    if (FPreviousHome) {
      setenv("HOME", FPreviousHome->c_str(), 1);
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
  int FFd = -1;
  std::unique_ptr<TFifoFeeder> FFeeder;
  std::optional<std::string> FPreviousHome;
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
  ASSERT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
  EXPECT_EQ(WaveIn().DeviceId(), 0);
  EXPECT_TRUE(WaveIn().Capturing());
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

// The error reaches the action guard once, by the hot key too, which then leaves the key unlatched.
TEST_F(AlsaCaptureTest, ANumberOutsideTheDevicesIsShownAndTheTimerStaysStoppedInStandby) {
  Restart("[Main]\nInputDevNo=3\n");
  TimerModeRunning();
  TFakeGlobalHotKeys::Current()->Press(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
  ASSERT_EQ(FErrors.size(), 1);
  EXPECT_EQ(FErrors[0].toStdString(),
            "Audio input device 3 cannot be opened: only device 0 is present. PortAudio: Invalid device.");
  EXPECT_FALSE(Clock().StopwatchTimer().Enabled());
  EXPECT_TRUE(Model().Standby());
  EXPECT_FALSE(WaveIn().Capturing());
  EXPECT_FALSE(PanelKeyDown("StandbyKey"));
  EXPECT_FALSE(StandbyMeter()->isVisible());
}

// Without the private configuration this machine has no device that records.
TEST_F(AlsaCaptureTest, NoInputDeviceAtAllIsShown) {
  if (fs::exists("/dev/snd")) {
    GTEST_SKIP() << "this machine has sound hardware";
  }
  fs::remove(fs::path(FHome.path().toStdString()) / ".asoundrc");
  ClickOnPanel("TimerModeTab");
  ClickOnPanel("StandbyKey");
  EXPECT_EQ(FErrors,
            QStringList{QStringLiteral("Audio input device 0 cannot be opened: there is no audio input "
                                       "device. PortAudio: Device unavailable.")});
  EXPECT_TRUE(Model().Standby());
}

}  // namespace
