/*
 * Opens the configured audio input on a detached thread, feeds the captured samples to a peak
 * detector and a sound trigger, and reports to the main thread through Qt signals. Start creates a
 * TOpening that both the main thread and the opening thread hold. The thread records its outcome
 * under the lock and queues OpenEnded while Owner is set. If the single-shot timer fires first,
 * OpenTimedOut clears Owner, moves the open to FAbandoned and gives the main thread a fresh
 * TCapture. Start then refuses new opens until the abandoned one has ended. The trigger reaches
 * the main thread through TMainThreadWakeUp, whose Woken handler emits SoundStarted.
 */
#include "control/StandbyInput.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/Settings.h"
#include "platform/MainThreadWakeUp.h"
#include "platform/audio/CaptureSink.h"
#include "platform/audio/SoundTrigger.h"
#include "platform/audio/WaveIn.h"

// One device's capture: what the audio thread feeds, and the wave input, which goes first.
struct TStandbyInput::TCapture final : TCaptureSink {
  // The capture is its own sink, so the wave input feeds the Capture method below.
  explicit TCapture(int32_t DeviceNumber) : WaveIn(NewWaveIn()) {
    WaveIn->SetOutput(this);
    WaveIn->SetDeviceId(DeviceNumber);
  }
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;
  ~TCapture() { WaveIn.reset(); }

  // Per the struct comment, this runs on the audio thread. The trigger gets the samples, the first
  // frame's time and the louder channel's latest peak.
  void Capture(const int16_t* Samples, size_t Frames, int64_t FirstFrameNs) noexcept override {
    Peaks.Process(Samples, Frames);
    const TPeakLevels peaks = Peaks.Latest();
    Trigger.Process(Samples, Frames, FirstFrameNs, std::max(peaks.Left, peaks.Right));
  }

  TPeakDetector Peaks;
  TSoundTrigger Trigger;
  std::unique_ptr<TWaveIn> WaveIn;
};

// An open under way, shared by the main thread and the thread that opens. Under Lock: whom to tell when it
// ends (nobody once given up) and how it ended.
struct TStandbyInput::TOpening {
  std::shared_ptr<TCapture> Capture;
  std::mutex Lock;
  // This is null once the main thread has given up on the open or has been destroyed, so the
  // thread then queues nothing.
  TStandbyInput* Owner = nullptr;
  bool Ended = false;
  std::optional<std::string> Error;
};

namespace {

// For example, 2 gives "Audio input device 2".
std::string DeviceName(int32_t Number) {
  return "Audio input device " + std::to_string(Number);
}

}  // namespace

// When a key is missing, the defaults are -60 dBFS, no auto start, 10 ms and device 0, and only
// AUTOSTART=1 turns the auto start on. The capture is built here but not opened.
TStandbyInput::TStandbyInput() : FWakeUp(std::make_unique<TMainThreadWakeUp>()) {
  const TIniFile ini(SettingsFilePath());
  FStartLevel = ini.ReadInteger("TRIGGER", "STARTLEVEL", -60);
  FAutoStart = ini.ReadInteger("TRIGGER", "AUTOSTART", 0) == 1;
  FHoldMs = ini.ReadInteger("TRIGGER", "HOLDMS", 10);
  FDeviceNumber = ini.ReadInteger("Main", "InputDevNo", 0);
  FCapture = std::make_shared<TCapture>(FDeviceNumber);
  FOpenTimer.setSingleShot(true);
  connect(&FOpenTimer, &QTimer::timeout, this, &TStandbyInput::OpenTimedOut);
  // SoundStarted is emitted only when no open is under way, the trigger is no longer armed and it
  // has a fired time other than 0.
  connect(FWakeUp.get(), &TMainThreadWakeUp::Woken, this, [this] {
    if (FOpening == nullptr && !FCapture->Trigger.Armed() && FCapture->Trigger.FiredAtNs() != 0) {
      emit SoundStarted(FCapture->Trigger.FiredAtNs());
    }
  });
}

// An open under way is left to end on its own thread, which then closes what it opened.
TStandbyInput::~TStandbyInput() {
  // Clearing Owner under the lock keeps the opening thread from queuing OpenEnded to this
  // destroyed object. Disarming stops the trigger, which may live on with an open that still holds
  // the capture, from notifying the wake-up that goes with this object.
  if (FOpening != nullptr) {
    const std::lock_guard lock(FOpening->Lock);
    FOpening->Owner = nullptr;
  }
  if (FCapture != nullptr) {
    FCapture->Trigger.Disarm();
  }
}

// While an open is under way a second call returns at once, and the running open's signal answers
// both calls.
void TStandbyInput::Start() {
  if (FOpening != nullptr) {
    return;
  }
  // The signal is queued, so even an immediate answer arrives after Start returns, as a threaded
  // outcome would.
  const auto answer = [this](std::optional<QString> Failure) {
    QMetaObject::invokeMethod(
        this,
        [this, Failure] {
          if (Failure) {
            emit OpenFailed(*Failure);
          } else {
            emit Opened();
          }
        },
        Qt::QueuedConnection);
  };
  // An abandoned open that has not ended blocks every new open with OpenFailed. Once it has ended,
  // it is dropped.
  if (FAbandoned != nullptr) {
    const std::lock_guard lock(FAbandoned->Lock);
    if (!FAbandoned->Ended) {
      answer(QString::fromStdString(DeviceName(FDeviceNumber) +
                                    " still does not answer: the audio system has not ended the open that "
                                    "was given up on."));
      return;
    }
  }
  FAbandoned.reset();
  if (FCapture->WaveIn->Capturing()) {
    answer(std::nullopt);
    return;
  }
  FOpening = std::make_shared<TOpening>();
  FOpening->Capture = FCapture;
  FOpening->Owner = this;
  // The thread holds the shared TOpening, not this object, so it may outlive the input. An
  // exception from WaveIn->Start becomes the error text.
  std::thread([opening = FOpening] {
    std::optional<std::string> error;
    try {
      opening->Capture->WaveIn->Start();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    // Ended and Owner are handled under the same lock as in OpenTimedOut, so only one side wins:
    // either the outcome is queued, or the open is abandoned and nothing is queued.
    const std::lock_guard lock(opening->Lock);
    opening->Ended = true;
    opening->Error = std::move(error);
    if (TStandbyInput* owner = opening->Owner) {
      QMetaObject::invokeMethod(
          owner, [owner, opening] { owner->OpenEnded(opening); }, Qt::QueuedConnection);
    }
  }).detach();
  // If the open ends before the timeout, OpenEnded stops this timer.
  FOpenTimer.start(FOpenTimeout);
}

// An outcome counts only for the open that is still current.
void TStandbyInput::OpenEnded(const std::shared_ptr<TOpening>& Opening) {
  if (Opening != FOpening) {
    return;  // given up on already
  }
  FOpenTimer.stop();
  FOpening.reset();
  if (Opening->Error) {
    emit OpenFailed(QString::fromStdString(*Opening->Error));
  } else {
    emit Opened();
  }
}

// With the 5000 ms timeout, an open still running after 5 s fails with "... within 5 s." The
// duration_cast truncates, so 1500 ms would read "1 s".
void TStandbyInput::OpenTimedOut() {
  if (FOpening == nullptr) {
    return;
  }
  {
    const std::lock_guard lock(FOpening->Lock);
    if (FOpening->Ended) {
      return;  // its outcome is on the way
    }
    FOpening->Owner = nullptr;
  }
  // The open keeps the capture it was given; the next one starts from a fresh wave input.
  FAbandoned = std::move(FOpening);
  // The abandoned thread keeps its own capture, and the main thread continues with this one.
  FCapture = std::make_shared<TCapture>(FDeviceNumber);
  emit OpenFailed(QString::fromStdString(
      DeviceName(FDeviceNumber) + " does not answer: the audio system did not open it within " +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(FOpenTimeout).count()) + " s."));
}

// This stays false while an open is under way, even if the wave input already reports capturing.
bool TStandbyInput::Capturing() const {
  return FOpening == nullptr && FCapture->WaveIn->Capturing();
}

TPeakLevels TStandbyInput::TakeHeldPeaks() {
  return FCapture->Peaks.TakeHeld();
}

// The check is made only with AUTOSTART=1. The level must lie in -96 to 0 inclusive, so
// STARTLEVEL=-100 throws, while HOLDMS=0 passes.
void TStandbyInput::CheckSoundStart() const {
  if (!FAutoStart) {
    return;
  }
  if (FStartLevel < kLowestStartLevel || FStartLevel > kHighestStartLevel) {
    throw std::runtime_error("[TRIGGER] STARTLEVEL=" + std::to_string(FStartLevel) + " is outside " +
                             std::to_string(kLowestStartLevel) + " to " + std::to_string(kHighestStartLevel) +
                             " dBFS: the sound start is not armed.");
  }
  if (FHoldMs < 0) {
    throw std::runtime_error("[TRIGGER] HOLDMS=" + std::to_string(FHoldMs) +
                             " is below 0: the sound start is not armed.");
  }
}

// The dBFS level is converted to a sample magnitude. Arming acts on the current capture, which is
// the fresh one after a timeout replaced it.
void TStandbyInput::ArmSoundStart() {
  FCapture->Trigger.Arm(TSoundTrigger::Magnitude(FStartLevel), FHoldMs, &TMainThreadWakeUp::Notify,
                        FWakeUp.get());
}

void TStandbyInput::DisarmSoundStart() {
  FCapture->Trigger.Disarm();
}

bool TStandbyInput::SoundStartArmed() const {
  return FCapture->Trigger.Armed();
}
