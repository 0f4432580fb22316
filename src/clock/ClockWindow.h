#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "core/ClockModel.h"
#include "timer/SVATimer.h"
#include "widgets/WindowPlace.h"

class QLabel;
class QTimer;
class TLamp;
class TFaceImage;
class TFacePictures;
class TFaceView;
class TLocalClock;
class TPictureLamp;
class TSVATimer;
class TTextGroup;
struct TLocalTime;

// The main clock window: the time of day over the clock face with the second lamps, the date and the
// weekday; in timer mode the timer display; in clock mode optionally the time left to a target. It draws
// the clock model and runs the two ticks that move it: the clock tick about every 15 ms, which acts in
// the first tick of each new second, and the stopwatch tick every 100 ms while the timer runs.
class TClockWindow : public QWidget {
 public:
  static constexpr QSize kOuterSize{300, 320};
  static constexpr QPoint kFacePos{10, 8};  // where every face picture lies
  static constexpr int kFaceCount = 60;

  // Places the window from the settings file, builds the face pictures and starts the clock tick. The
  // stopwatch tick's worker comes from StopwatchWorker (tests run it on a clock of their own).
  explicit TClockWindow(TClockModel& Model, QWidget* Parent = nullptr,
                        const TSVATimerWorkerFactory& StopwatchWorker = CreateSVATimerWorker);
  ~TClockWindow() override;

  // The clock tick: in the first tick of a new second, the time of day, the face, the lamps, the date
  // or the remaining time.
  void ClockTick();
  // The stopwatch tick: one period up or down.
  void StopwatchTick();

  // How the clock tick is timed: polling about every 15 ms (the designed tick), or armed for each coming
  // second boundary, which shows the same clock with one wake-up a second. Read from the settings file
  // ([WATCH] TICK=second); the designed tick unless it says so.
  enum class TTickTiming { Poll, SecondBoundary };
  TTickTiming TickTiming() const { return FTickTiming; }
  void SetTickTiming(TTickTiming Timing);

  // Where the time of day comes from; the system clock unless a test sets another.
  void SetLocalClock(const TLocalClock& Clock) { FLocalClock = &Clock; }

  // The face picture control of second S (nullptr once the pictures are freed).
  TFaceImage* FaceImage(int S) const { return FFaceImages[static_cast<size_t>(S)]; }
  // Where the face pictures show.
  TFaceView* FaceView() const { return FFaceView; }
  TSVATimer& ClockTimer() const { return *FClockTimer; }
  TSVATimer& StopwatchTimer() const { return *FStopwatchTimer; }

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void CreateControls();
  void CreateFaces();
  void ShowModel(TClockFields Fields);
  // Which texts show: the time of day or the timer, the date or the remaining time.
  void ShowMode();
  // The timer display's one accessible text, from the model.
  void ShowTimerName();
  // Stops the stopwatch tick, keeping the time it has run.
  void StopStopwatch();
  // Lights the second lamps for the units digit of the second.
  void ShowSecondLamps(int Units);
  // Brings the date up to date when the day shown is not today's, and the weekday.
  void ShowDate(const TLocalTime& Now);
  // The cues' colours on the timer's digits and the remaining display, and the flash after zero.
  void ShowCues();
  void StartFlash();
  void Flash();
  void ShowTimeSync();
  // Frees the 60 face widgets, then the pictures they show.
  void ReleaseFaces();

  TClockModel& FModel;
  TSVATimer* FClockTimer = nullptr;
  TSVATimer* FStopwatchTimer = nullptr;
  TFaceView* FFaceView = nullptr;
  QLabel* FTimeOfDay = nullptr;
  std::array<TPictureLamp*, 5> FSecondLamps{};
  QLabel* FDate = nullptr;
  QLabel* FWeekday = nullptr;
  QLabel* FSmallTimeOfDay = nullptr;    // timer mode, in the date window
  TTextGroup* FTimerDisplay = nullptr;  // the h:m:s and the tenths
  QLabel* FTimerHms = nullptr;
  QLabel* FTimerTenths = nullptr;
  QLabel* FRemaining = nullptr;
  QLabel* FProductCaption = nullptr;
  QLabel* FMakerCaption = nullptr;
  TLamp* FSyncLamp = nullptr;  // only with the time-sync lamp turned on
  QLabel* FSyncCaption = nullptr;
  QTimer* FFlashTimer = nullptr;  // only while the digits flash
  int FFlashesLeft = 0;           // half periods of the flash still to come
  std::array<TFaceImage*, kFaceCount> FFaceImages{};
  std::unique_ptr<TFacePictures> FPictures;
  const TLocalClock* FLocalClock;
  TTickTiming FTickTiming = TTickTiming::Poll;
  bool FStepping = false;  // inside the stopwatch tick
  int FLastSecond = -1;    // the second the clock tick last acted on; none at first
  int FShownMonth = 0;     // the date shown; none at first
  int FShownDay = 0;
  int FShownWeekday = 0;
  // From the first second ending in 1 or 6 on, the lamps count the seconds of their group of five;
  // before it they stay as they started (all lit) but for the lamp each second shows.
  bool FLampsCounting = false;
  TOuterSizeKeeper FOuterSize{kOuterSize};
};
