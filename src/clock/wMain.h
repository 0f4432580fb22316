#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "core/ClockState.h"
#include "core/WindowPlacement.h"

class QLabel;
class TFaceImage;
class TFacePictures;
class TFaceView;
class TLocalClock;
class TSVATimer;
struct TLocalTime;

// The main clock window: the time of day over the clock face with the second lamps, the date and the
// weekday; in timer mode the timer display; in clock mode optionally the time left to a target. It owns
// the clock state and the two thread timers that drive its ticks.
class TFrmMain : public QWidget {
 public:
  static constexpr QSize kOuterSize{300, 320};
  static constexpr QPoint kFacePos{10, 8};  // where every face picture lies
  static constexpr int kFaceCount = 60;

  explicit TFrmMain(QWidget* Parent = nullptr);
  ~TFrmMain() override;

  // Places the window from the settings file, builds the face pictures and starts the clock tick.
  void FormCreate();
  // Asked before the window closes: stops the clock tick and frees the face pictures. Always closes.
  void FormCloseQuery(bool& CanClose);

  // The clock tick, about every 15 ms; it does its work only in the first tick of a new second.
  void ClockTimerTimer(QObject* Sender);
  // The timer tick, every 100 ms while the timer runs: one interval up or down, then the display.
  void StopWTimerTimer(QObject* Sender);
  // Lights the second lamps from the units digit of the seconds shown.
  void ShowSecLamps();
  // Brings the date up to date when the day shown is not today's, and writes the weekday.
  void ShowDateWeek(const TLocalTime& Now);

  // Where the time of day comes from; the system clock unless a test sets another.
  void SetLocalClock(const TLocalClock& Clock) { FLocalClock = &Clock; }

  TClockState& State() { return FState; }
  const TClockState& State() const { return FState; }

  // The face picture control of second S (nullptr once the pictures are freed).
  TFaceImage* FaceImage(int S) const { return FFaceImages[static_cast<size_t>(S)]; }
  // Where the face pictures show, at Image1's place.
  TFaceView* FaceView() const { return FFaceView; }

  // Controls, named as on the form.
  QLabel* TimeDspLbl = nullptr;
  QLabel* SecLed1 = nullptr;
  QLabel* SecLed2 = nullptr;
  QLabel* SecLed3 = nullptr;
  QLabel* SecLed4 = nullptr;
  QLabel* SecLed5 = nullptr;
  QLabel* DateLbl = nullptr;
  QLabel* WeekLbl = nullptr;
  QLabel* ClockSubDspLbl = nullptr;
  QLabel* StopWDspLbl = nullptr;
  QLabel* StopWDspMsLbl = nullptr;
  QLabel* RemLbl = nullptr;
  QLabel* MMLabel1 = nullptr;
  QLabel* MMLabel2 = nullptr;
  TSVATimer* ClockTimer = nullptr;
  TSVATimer* StopWTimer = nullptr;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void CreateControls();
  void RemainingStep(int Hour, int Minute, int Second);
  // Frees the 60 face widgets, then the pictures they show.
  void ReleaseFaces();

  TClockState FState;
  TFaceView* FFaceView = nullptr;
  std::array<TFaceImage*, kFaceCount> FFaceImages{};
  std::unique_ptr<TFacePictures> FPictures;
  const TLocalClock* FLocalClock;
  bool FDateShown = false;  // the first run of ShowDateWeek writes the date whatever the label shows
  // From the first second ending in 1 or 6 on, the lamps count the seconds of their group of five;
  // before it they stay as they started (all lit) but for the lamp each second shows.
  bool FLampsCounting = false;
  TOuterSizeKeeper FOuterSize{kOuterSize};
};

extern TFrmMain* FrmMain;
