#include "clock/ClockWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "assets/FacePictures.h"
#include "clock/FaceImage.h"
#include "clock/FaceView.h"
#include "core/Finally.h"
#include "core/Settings.h"
#include "core/StandardError.h"
#include "core/TimeText.h"
#include "platform/LocalClock.h"
#include "timer/SVATimer.h"
#include "widgets/Colours.h"
#include "widgets/FitText.h"
#include "widgets/FontFamilies.h"
#include "widgets/Lamp.h"
#include "widgets/PictureLamp.h"
#include "widgets/TextGroup.h"

namespace {

// The timer's h:m:s and the remaining time; longer texts (hours of four digits and more) are set smaller
// so that no digit is cut.
constexpr int kTimerHmsPixels = 28;
constexpr int kRemainingPixels = 24;

struct TWeekday {
  const char* Text;
  Qt::GlobalColor Colour;
};

// 1 = Monday .. 7 = Sunday.
constexpr TWeekday kWeekdays[] = {
    {"MON", Qt::white}, {"TUE", Qt::white}, {"WED", Qt::white}, {"THU", Qt::white},
    {"FRI", Qt::white}, {"SAT", Qt::blue},  {"SUN", Qt::red},
};

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                 const QFont& font, const QColor& colour, Qt::Alignment alignment, bool visible) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // Of a fixed size, as everything in this window: a new text then asks nothing of the window's layout
  // (a label that may change size posts the window a layout request at each new text).
  label->move(place.topLeft());
  label->setFixedSize(place.size());
  QFont smooth = font;
  smooth.setStyleStrategy(QFont::PreferAntialias);  // the clock's texts are smoothed at every size
  label->setFont(smooth);
  label->setAlignment(alignment);
  SetTextColour(label, colour);
  label->setVisible(visible);
  return label;
}

// Digits, colons, a point and a sign need no shaping: skipping it saves most of the cost of drawing a text
// that changes every second or every tenth.
void SkipShaping(QLabel* label) {
  QFont font = label->font();
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  label->setFont(font);
}

// A caption line on an opaque black box, covering the caption printed on the face.
QLabel* NewCaption(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  QLabel* label =
      NewLabel(parent, name, text, place, PixelFont(kSmallPrintFamily, 8), Qt::white, Qt::AlignCenter, true);
  SetBackground(label, Qt::black);
  return label;
}

// The cues' colours, bright enough on the dark face and told apart by people who tell red from green
// poorly by their brightness as well.
constexpr QColor kCueAmber{0xFF, 0xB3, 0x00};
constexpr QColor kCueRed{0xFF, 0x3B, 0x30};
constexpr QColor kFlashDark{0x40, 0x10, 0x10};
constexpr int kFlashHalfPeriodMs = 250;
constexpr QColor kSyncGreen{0x00, 0xE0, 0x40};

QColor CueColour(TCue Cue, const QColor& Usual) {
  switch (Cue) {
    case TCue::Warning:
      return kCueAmber;
    case TCue::Danger:
      return kCueRed;
    case TCue::None:
      break;
  }
  return Usual;
}

QString CueDescription(TCue Cue) {
  switch (Cue) {
    case TCue::Warning:
      return QStringLiteral("warning: the time is nearly up");
    case TCue::Danger:
      return QStringLiteral("danger: the time is up or nearly up");
    case TCue::None:
      break;
  }
  return {};
}

constexpr uint32_t kPollMs = 15;
// The second-boundary tick wakes this long after the boundary, so that a wake-up a little early on a
// coarse clock still finds the new second.
constexpr int kAfterBoundaryMs = 1;

TClockWindow::TTickTiming TickTimingFromSettings() {
  const std::optional<std::string> text = TIniFile(SettingsFilePath()).TryReadString("WATCH", "TICK");
  if (!text || text->empty() || *text == "15") {
    return TClockWindow::TTickTiming::Poll;
  }
  if (QString::fromStdString(*text).compare(QLatin1String("second"), Qt::CaseInsensitive) == 0) {
    return TClockWindow::TTickTiming::SecondBoundary;
  }
  SayOnStandardError(QStringLiteral("[WATCH] TICK=%1 is neither 15 nor second: the clock polls every 15 ms")
                         .arg(QString::fromStdString(*text)));
  return TClockWindow::TTickTiming::Poll;
}

}  // namespace

TClockWindow::TClockWindow(TClockModel& Model, QWidget* Parent, const TSVATimerWorkerFactory& StopwatchWorker)
    : QWidget(Parent, Qt::Window | Qt::WindowStaysOnTopHint),
      FModel(Model),
      FLocalClock(&SystemLocalClock()) {
  setWindowTitle(QStringLiteral("Tavendry"));
  SetBackground(this, Qt::black);
  CreateControls();

  FClockTimer = new TSVATimer(this);
  FClockTimer->SetInterval(kPollMs);
  FClockTimer->SetOnTimer([this](QObject*) { ClockTick(); });
  FStopwatchTimer = new TSVATimer(this, StopwatchWorker);
  FStopwatchTimer->SetInterval(100);
  FStopwatchTimer->SetOnTimer([this](QObject*) { StopwatchTick(); });
  connect(&FModel, &TClockModel::Changed, this, &TClockWindow::ShowModel);
  connect(&FModel, &TClockModel::ZeroPassed, this, &TClockWindow::StartFlash);

  // The window opens centred unless the settings file places it.
  PlaceFromSettings(this, "FormMainLeft", "FormMainTop", kOuterSize, TMissingKey::CentresWindow);
  CreateFaces();
  SetTickTiming(TickTimingFromSettings());
  FClockTimer->SetEnabled(true);
  setFixedSize(kOuterSize);  // less the frame once the window manager has told it
}

void TClockWindow::SetTickTiming(TTickTiming Timing) {
  FTickTiming = Timing;
  // The second-boundary tick finds its period at its first tick; until then it polls.
  FClockTimer->SetInterval(kPollMs);
}

// The face widgets refer to the pictures: they go first, also when the window was never closed.
TClockWindow::~TClockWindow() {
  ReleaseFaces();
}

// The timer display sits in the face's wide digit window and the small time of day and the remaining
// time in its date window, so that every display shows inside the 300 x 320 window.
void TClockWindow::CreateControls() {
  const QString zero = QStringLiteral("00:00:00");
  const QRect dateWindow = TFacePictures::kDateWindow.translated(kFacePos).adjusted(2, 4, -2, -4);
  const QRect digitWindow = TFacePictures::kDigitWindow.translated(kFacePos);
  constexpr auto centred = Qt::AlignCenter;
  FFaceView = new TFaceView(this);  // made first, so that every other control lies above the face
  FFaceView->move(kFacePos);
  FTimeOfDay = NewLabel(this, "TimeOfDay", zero, {57, 121, 166, 41}, PixelFont(kSansFamily, 32), Qt::white,
                        centred, true);
  const QPixmap lamp = LampPicture(devicePixelRatioF());
  const int lampLefts[] = {91, 112, 132, 152, 172};
  for (size_t i = 0; i < FSecondLamps.size(); ++i) {
    auto* led = new TPictureLamp(this);
    led->setObjectName(QStringLiteral("SecondLamp%1").arg(i + 1));
    led->setGeometry(lampLefts[i], 187, 16, 11);
    led->setPixmap(lamp);
    led->setScaledContents(true);
    FSecondLamps[i] = led;
  }
  FDate = NewLabel(this, "Date", QStringLiteral("12/23"), {111, 65, 56, 22}, PixelFont(kSansFamily, 19, true),
                   Qt::white, centred, true);
  FWeekday = NewLabel(this, "Weekday", QStringLiteral("MON"), {107, 87, 63, 20},
                      PixelFont(kSansFamily, 16, true), Qt::white, centred, true);
  FSmallTimeOfDay = NewLabel(this, "SmallTimeOfDay", zero, dateWindow, PixelFont(kTimerDigitsFamily, 24),
                             Qt::white, centred, false);
  // h:m:s and tenths share a baseline; more hour digits grow to the left. Sized for ten characters
  // (hours of three digits) at 14 px each; more are set smaller. The two read as one text.
  const int baseline = digitWindow.bottom() - 8;
  FTimerDisplay = new TTextGroup(this);
  FTimerDisplay->setObjectName(QStringLiteral("TimerDisplay"));
  FTimerDisplay->setGeometry(digitWindow.left() + 2, baseline - 40, 144 + 2 + 20, 40);
  FTimerDisplay->hide();
  FTimerHms = NewLabel(FTimerDisplay, "TimerHms", FModel.TimerText(), {0, 0, 144, 40},
                       PixelFont(kTimerDigitsFamily, kTimerHmsPixels), Qt::white,
                       Qt::AlignRight | Qt::AlignBottom, true);
  FTimerTenths = NewLabel(FTimerDisplay, "TimerTenths", QString::number(FModel.TimerTenth()),
                          {FTimerHms->geometry().right() + 2, 0, 20, 40}, PixelFont(kTimerDigitsFamily, 20),
                          Qt::white, Qt::AlignLeft | Qt::AlignBottom, true);
  ShowTimerName();
  FRemaining = NewLabel(this, "Remaining", FModel.RemainingText(), dateWindow,
                        PixelFont(kTimerDigitsFamily, kRemainingPixels), kLime, centred, false);
  for (QLabel* digits : {FTimeOfDay, FSmallTimeOfDay, FTimerHms, FTimerTenths, FRemaining}) {
    SkipShaping(digits);
  }
  FProductCaption =
      NewCaption(this, "ProductCaption", QStringLiteral("DIGITAL TAVENDRY"), {103, 168, 75, 10});
  FMakerCaption = NewCaption(this, "MakerCaption", QStringLiteral("QUADDOCK INC."), {78, 206, 122, 10});
  if (FModel.CueRules().SyncLamp) {
    FSyncCaption =
        NewLabel(this, "SyncCaption", QStringLiteral("SYNC"), {226, 288, 32, 12},
                 PixelFont(kSmallPrintFamily, 8), Qt::gray, Qt::AlignRight | Qt::AlignVCenter, true);
    FSyncLamp = new TLamp(kCueAmber, this);
    FSyncLamp->setObjectName(QStringLiteral("SyncLamp"));
    FSyncLamp->setAccessibleName(QStringLiteral("time sync"));
    FSyncLamp->setGeometry(262, 289, 18, 10);
    FSyncLamp->SetSolid(true);
    FSyncLamp->SetEnabled(true);
    ShowTimeSync();
  }
}

void TClockWindow::CreateFaces() {
  // The pictures lie stacked at the face's place, picture 0 on top and 59 at the bottom; all hidden.
  FPictures = std::make_unique<TFacePictures>(devicePixelRatioF());
  FFaceView->SetPictures(FPictures.get());
  // Drawing the red ring makes Qt's paint engine wake its pool of threads; once the start-up has
  // settled, while that pool is still about, rather than at the first change of minute.
  QTimer::singleShot(1000, Qt::CoarseTimer, this, [this] {
    if (FPictures != nullptr) {
      FPictures->PrepareRedRing();
    }
  });
  for (int s = kFaceCount - 1; s >= 0; --s) {
    FFaceImages[static_cast<size_t>(s)] = new TFaceImage(*FFaceView, s, this);
  }
}

void TClockWindow::ReleaseFaces() {
  for (TFaceImage*& image : FFaceImages) {
    delete image;
    image = nullptr;
  }
  FFaceView->SetPictures(nullptr);
  FPictures.reset();
}

void TClockWindow::ShowModel(TClockFields Fields) {
  if (Fields & (TClockField::Mode | TClockField::RemainingMode)) {
    ShowMode();
  }
  if (Fields & TClockField::TimerText) {
    if (FTimerHms->text() != FModel.TimerText()) {
      FitText(FTimerHms, FModel.TimerText(), kTimerHmsPixels);
    }
    const QString tenth = QString::number(FModel.TimerTenth());
    if (FTimerTenths->text() != tenth) {
      FTimerTenths->setText(tenth);
    }
    ShowTimerName();
  }
  if (Fields & TClockField::RemainingText) {
    FitText(FRemaining, FModel.RemainingText(), kRemainingPixels);
  }
  if (Fields & TClockField::Running) {
    if (FModel.Running()) {
      FStopwatchTimer->Resume(FModel.CarriedNs());
      FModel.SetCarriedNs(0);  // the timer holds it now
    } else {
      StopStopwatch();
    }
  }
  if (Fields & TClockField::Cue) {
    ShowCues();
  }
  if (Fields & TClockField::TimeSync) {
    ShowTimeSync();
  }
}

void TClockWindow::ShowCues() {
  if (FFlashesLeft == 0) {
    const QColor timer = CueColour(FModel.TimerCue(), Qt::white);
    SetTextColour(FTimerHms, timer);
    SetTextColour(FTimerTenths, timer);
  }
  SetTextColour(FRemaining, CueColour(FModel.RemainingCue(), kLime));
  const QString timerCue = FModel.Overtime() ? QStringLiteral("overtime") : CueDescription(FModel.TimerCue());
  FTimerHms->setAccessibleDescription(timerCue);
  FTimerTenths->setAccessibleDescription(timerCue);
  FRemaining->setAccessibleDescription(CueDescription(FModel.RemainingCue()));
}

// The digits flash red and dark for the flash's length; its own timer runs only meanwhile.
void TClockWindow::StartFlash() {
  const int64_t flashMs = FModel.CueRules().FlashMs;
  if (flashMs <= 0) {
    return;
  }
  if (FFlashTimer == nullptr) {
    FFlashTimer = new QTimer(this);
    FFlashTimer->setInterval(kFlashHalfPeriodMs);
    connect(FFlashTimer, &QTimer::timeout, this, &TClockWindow::Flash);
  }
  FFlashesLeft = static_cast<int>(flashMs / kFlashHalfPeriodMs);
  FFlashTimer->start();
  Flash();
}

void TClockWindow::Flash() {
  if (FFlashesLeft <= 0) {
    FFlashTimer->stop();
    FFlashesLeft = 0;
    ShowCues();
    return;
  }
  const QColor colour = FFlashesLeft % 2 == 0 ? kCueRed : kFlashDark;
  SetTextColour(FTimerHms, colour);
  SetTextColour(FTimerTenths, colour);
  --FFlashesLeft;
}

void TClockWindow::ShowTimeSync() {
  if (FSyncLamp == nullptr) {
    return;
  }
  switch (FModel.TimeSync().State) {
    case TSyncState::Synchronised:
      FSyncLamp->SetColour(kSyncGreen);
      FSyncLamp->setAccessibleDescription(QStringLiteral("system clock synchronised"));
      break;
    case TSyncState::NotSynchronised:
      FSyncLamp->SetColour(kCueRed);
      FSyncLamp->setAccessibleDescription(QStringLiteral("system clock not synchronised"));
      break;
    case TSyncState::Unknown:
      FSyncLamp->SetColour(kCueAmber);
      FSyncLamp->setAccessibleDescription(QStringLiteral("system clock synchronisation unknown"));
      break;
  }
}

// A stopwatch loses no time to its stop key: steps that fell due but had not come yet are made now, and
// the part of the period that has run is carried to the next start, whose first step comes when that
// part completes the period.
void TClockWindow::StopStopwatch() {
  const uint32_t periodMs = FStopwatchTimer->Interval();
  const int64_t periodNs = int64_t{periodMs} * 1000000;
  int64_t runNs = FStopwatchTimer->SinceLastTickNs();
  FStopwatchTimer->SetEnabled(false);
  if (FStepping || periodNs == 0) {
    return;  // stopped by its own step, at the countdown's end: nothing runs on past it
  }
  for (; runNs >= periodNs; runNs -= periodNs) {
    if (!FModel.StepTimer(periodMs)) {
      return;  // the countdown ended on a step that was due
    }
  }
  FModel.SetCarriedNs(runNs);
}

void TClockWindow::ShowMode() {
  const bool timerMode = FModel.Mode() == TClockMode::Timer;
  const bool remaining = FModel.RemainingMode() != TRemainingMode::Off;
  FTimeOfDay->setVisible(!timerMode);
  for (QWidget* dateText : {FWeekday, FDate}) {
    dateText->setVisible(!timerMode && !remaining);  // the remaining time shows in their place
  }
  FSmallTimeOfDay->setVisible(timerMode);
  FTimerDisplay->setVisible(timerMode);
  FRemaining->setVisible(remaining);
}

// The timer as a screen reader reads it: "00:01:02.3", whatever part of it changed.
void TClockWindow::ShowTimerName() {
  FTimerDisplay->setAccessibleName(FModel.TimerText() + QString::number(FModel.TimerTenth()));
}

void TClockWindow::ClockTick() {
  if (FFaceImages[0] == nullptr) {
    return;  // the window is closing: its pictures are gone and its clock stays stopped
  }
  FClockTimer->SetEnabled(false);
  // Re-enabling starts a fresh period: the next tick comes about 15 ms after this one ends, or just after
  // the coming second boundary. It happens whatever this tick runs into, so that a failing step can never
  // stop the clock.
  std::optional<TLocalTime> now;
  const TFinally reenable([this, &now] {
    if (FTickTiming == TTickTiming::SecondBoundary && now) {
      // Worked out afresh from the wall clock at every tick: a clock set or a late wake-up is caught at
      // the next second; a wake-up before the boundary (the same second) waits for the rest of it.
      FClockTimer->SetInterval(
          static_cast<uint32_t>(1000 - std::clamp(now->Millisecond, 0, 999) + kAfterBoundaryMs));
    }
    FClockTimer->SetEnabled(true);
  });

  now = FLocalClock->Now();
  const int s = now->Second;
  if (s == FLastSecond) {
    return;
  }
  const QString text = FormatHms(now->Hour, now->Minute, s);
  FTimeOfDay->setText(text);
  FSmallTimeOfDay->setText(text);
  // The picture shown until now is hidden: in steady running the previous second's, after seconds
  // without a tick (a stalled main thread, the wall clock set) whichever it is.
  TFaceImage* const current = FFaceImages[static_cast<size_t>(s)];
  current->Show();
  for (TFaceImage* image : FFaceImages) {
    if (image != current && image->Visible()) {
      image->Hide();
    }
  }
  ShowSecondLamps(s % 10);
  if (FModel.RemainingMode() == TRemainingMode::Off) {
    ShowDate(*now);
  }
  FModel.ShowSecond(now->Hour, now->Minute, s);
  FLastSecond = s;
}

void TClockWindow::StopwatchTick() {
  FStepping = true;
  const TFinally stepped([this] { FStepping = false; });
  FModel.StepTimer(FStopwatchTimer->Interval());
}

void TClockWindow::ShowSecondLamps(int Units) {
  // Through each group of five seconds the lit lamps count 1, 2, 3, 4, 5; the first lamp is never
  // hidden. In steady running each second lights one lamp more; setting the whole count keeps the lamps
  // right after seconds without a tick as well.
  const int phase = Units % 5;
  FLampsCounting = FLampsCounting || phase == 1;
  if (!FLampsCounting) {
    FSecondLamps[static_cast<size_t>((phase + 4) % 5)]->SetLit(true);  // until then all five stay lit
    return;
  }
  const int lit = phase == 0 ? 5 : phase;
  for (int i = 1; i < 5; ++i) {
    FSecondLamps[static_cast<size_t>(i)]->SetLit(i < lit);
  }
}

void TClockWindow::ShowDate(const TLocalTime& Now) {
  if (Now.Month != FShownMonth || Now.Day != FShownDay) {
    FDate->setText(QString::asprintf("%d/%d", Now.Month, Now.Day));
    FShownMonth = Now.Month;
    FShownDay = Now.Day;
  }
  const int weekday = std::clamp(Now.DayOfWeek, 1, 7);
  if (weekday != FShownWeekday) {
    const TWeekday& shown = kWeekdays[static_cast<size_t>(weekday - 1)];
    SetTextColour(FWeekday, shown.Colour);
    FWeekday->setText(QString::fromLatin1(shown.Text));
    FShownWeekday = weekday;
  }
}

void TClockWindow::closeEvent(QCloseEvent* Event) {
  FClockTimer->SetEnabled(false);
  ReleaseFaces();
  Event->accept();
  // The panel and the tools belong to the main window: closing it ends the program even while the
  // panel is still shown. exit() rather than quit(), which would first ask every other window to close
  // and give up while the panel stays.
  QCoreApplication::exit(0);
}

void TClockWindow::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  FOuterSize.Apply(this);
}

void TClockWindow::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  FOuterSize.Apply(this);
}
