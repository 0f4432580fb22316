#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/audio/PeakDetector.h"

class TMainThreadWakeUp;
class TSoundTrigger;

// What the stand-by key listens to: the audio input named in the settings file, captured into a peak
// detector and a sound trigger, with the start level and the sound start's keys read beside it. Nothing is
// opened until the first stand-by.
//
// The device is opened off the main thread, as an audio system may take its time (a sound server that
// hangs): Start returns at once, and Opened or OpenFailed follows on the main thread when the open ends, or
// OpenFailed when it has not ended after OpenTimeout. An open that was given up keeps its thread until the
// audio system returns; no other open begins meanwhile.
class TStandbyInput final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kOpenTimeout{5000};
  // The start levels the sound start takes, in dBFS.
  static constexpr int32_t kLowestStartLevel = -96;
  static constexpr int32_t kHighestStartLevel = 0;

  // Reads the input device, the start level and the sound start's keys from the settings file.
  TStandbyInput();
  ~TStandbyInput() override;
  TStandbyInput(const TStandbyInput&) = delete;
  TStandbyInput& operator=(const TStandbyInput&) = delete;

  // Begins opening the device when it is not capturing yet; while capture runs, Opened follows at once,
  // and while an open is under way, its outcome answers this call too.
  void Start();
  bool Opening() const { return FOpening != nullptr; }
  bool Capturing() const;
  // The input's peaks held since the last call, for the level meter.
  TPeakLevels TakeHeldPeaks();

  int32_t StartLevel() const { return FStartLevel; }
  int32_t DeviceNumber() const { return FDeviceNumber; }
  // [TRIGGER] AUTOSTART=1: a stand-by arms the sound start.
  bool AutoStart() const { return FAutoStart; }
  int64_t HoldMs() const { return FHoldMs; }
  // Throws EAudioInputError naming the key when AUTOSTART=1 and STARTLEVEL or HOLDMS cannot be used.
  void CheckSoundStart() const;

  // Listens for the first sound at the start level while capture runs; SoundStarted follows once.
  void ArmSoundStart();
  void DisarmSoundStart();
  bool SoundStartArmed() const;

  // How long an open may take before the stand-by gives up on it (tests shorten it).
  void SetOpenTimeout(std::chrono::milliseconds Timeout) { FOpenTimeout = Timeout; }

 signals:
  // Capture runs.
  void Opened();
  // The device could not be opened, or its open did not end in time: the reason, naming the device.
  void OpenFailed(const QString& Reason);
  // The sound at the start level began FirstSampleNs (steady_clock nanoseconds).
  void SoundStarted(int64_t FirstSampleNs);

 private:
  struct TCapture;
  struct TOpening;
  void OpenEnded(const std::shared_ptr<TOpening>& Opening);
  void OpenTimedOut();

  std::unique_ptr<TMainThreadWakeUp> FWakeUp;  // outlives the capture, whose trigger notifies it
  std::shared_ptr<TCapture> FCapture;          // the main thread's, unless an open holds it
  std::shared_ptr<TOpening> FOpening;          // the open under way, if any
  std::shared_ptr<TOpening> FAbandoned;        // an open given up on that has not ended yet
  QTimer FOpenTimer;
  std::chrono::milliseconds FOpenTimeout = kOpenTimeout;
  int32_t FStartLevel = -60;
  int32_t FDeviceNumber = 0;
  bool FAutoStart = false;
  int64_t FHoldMs = 10;
};
