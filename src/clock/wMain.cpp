#include "clock/wMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <algorithm>

#include "assets/FacePictures.h"
#include "clock/FaceImage.h"
#include "clock/FaceView.h"
#include "control/WControl.h"
#include "core/Finally.h"
#include "core/TimeText.h"
#include "platform/LocalClock.h"
#include "timer/SVATimer.h"
#include "widgets/PictBtn.h"
#include "widgets/TextColour.h"

TFrmMain* FrmMain = nullptr;

namespace {

struct TWeekday {
  const char* Text;
  QRgb Colour;
};

// 1 = Monday .. 7 = Sunday.
constexpr TWeekday kWeekdays[] = {
    {"MON", 0xFFFFFF}, {"TUE", 0xFFFFFF}, {"WED", 0xFFFFFF}, {"THU", 0xFFFFFF},
    {"FRI", 0xFFFFFF}, {"SAT", 0x0000FF}, {"SUN", 0xFF0000},
};

constexpr QRgb kLime = 0x00FF00;

QFont PixelFont(const char16_t* family, int pixels, bool bold = false) {
  QFont font(QString::fromUtf16(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QLabel* NewLabel(QWidget* parent, const QString& text, const QRect& place, const QFont& font, QRgb colour,
                 Qt::Alignment alignment, bool visible) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setFont(font);
  label->setAlignment(alignment);
  SetTextColour(label, QColor::fromRgb(colour));
  label->setVisible(visible);
  return label;
}

// A caption line on an opaque black box, covering the caption printed on the face.
QLabel* NewCaption(QWidget* parent, const QString& text, const QRect& place) {
  QLabel* label =
      NewLabel(parent, text, place, PixelFont(u"Small Fonts", 8), 0xFFFFFF, Qt::AlignCenter, true);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, Qt::black);
  label->setPalette(palette);
  return label;
}

}  // namespace

TFrmMain::TFrmMain(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::WindowStaysOnTopHint), FLocalClock(&SystemLocalClock()) {
  setWindowTitle(QStringLiteral("Tavendry"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  CreateControls();

  ClockTimer = new TSVATimer(this);
  ClockTimer->SetInterval(15);
  ClockTimer->SetOnTimer([this](QObject* Sender) { ClockTimerTimer(Sender); });
  StopWTimer = new TSVATimer(this);
  StopWTimer->SetInterval(100);
  StopWTimer->SetOnTimer([this](QObject* Sender) { StopWTimerTimer(Sender); });
}

// The face widgets refer to the pictures: they go first, also when the window was never closed.
TFrmMain::~TFrmMain() {
  ReleaseFaces();
}

// The timer display sits in the face's wide digit window and the small time of day and the remaining
// time in its date window, so that every display shows inside the 300 x 320 window.
void TFrmMain::CreateControls() {
  const QString zero = QStringLiteral("00:00:00");
  const QRect dateWindow = TFacePictures::kDateWindow.translated(kFacePos).adjusted(2, 4, -2, -4);
  const QRect digitWindow = TFacePictures::kDigitWindow.translated(kFacePos);
  constexpr auto centred = Qt::AlignCenter;
  FFaceView = new TFaceView(this);  // made first, so that every other control lies above the face
  FFaceView->move(kFacePos);
  TimeDspLbl = NewLabel(this, zero, {57, 121, 166, 41}, PixelFont(u"Arial", 32), 0xFFFFFF, centred, true);
  const QPixmap lamp = LampPicture(devicePixelRatioF());
  const int lampLefts[] = {91, 112, 132, 152, 172};
  QLabel** lamps[] = {&SecLed1, &SecLed2, &SecLed3, &SecLed4, &SecLed5};
  for (size_t i = 0; i < 5; ++i) {
    auto* led = new QLabel(this);
    led->setGeometry(lampLefts[i], 187, 16, 11);
    led->setPixmap(lamp);
    led->setScaledContents(true);
    *lamps[i] = led;
  }
  DateLbl = NewLabel(this, QStringLiteral("12/23"), {111, 65, 56, 22}, PixelFont(u"Arial", 19, true),
                     0xFFFFFF, centred, true);
  WeekLbl = NewLabel(this, QStringLiteral("MON"), {107, 87, 63, 20}, PixelFont(u"Arial", 16, true), 0xFFFFFF,
                     centred, true);
  const char16_t* timerFont = u"小塚ゴシック Pr6N M";
  ClockSubDspLbl = NewLabel(this, zero, dateWindow, PixelFont(timerFont, 24), 0xFFFFFF, centred, false);
  // h:m:s and tenths share a baseline; more hour digits grow to the left.
  // Sized for ten characters (hours of three digits) at 14 px each.
  const int baseline = digitWindow.bottom() - 8;
  StopWDspLbl = NewLabel(this, QStringLiteral("00:00:00."), {digitWindow.left() + 2, baseline - 40, 144, 40},
                         PixelFont(timerFont, 28), 0xFFFFFF, Qt::AlignRight | Qt::AlignBottom, false);
  StopWDspMsLbl =
      NewLabel(this, QStringLiteral("0"), {StopWDspLbl->geometry().right() + 2, baseline - 40, 20, 40},
               PixelFont(timerFont, 20), 0xFFFFFF, Qt::AlignLeft | Qt::AlignBottom, false);
  RemLbl = NewLabel(this, zero, dateWindow, PixelFont(timerFont, 24), kLime, centred, false);
  MMLabel1 = NewCaption(this, QStringLiteral("DIGITAL TAVENDRY"), {103, 168, 75, 10});
  MMLabel2 = NewCaption(this, QStringLiteral("QUADDOCK INC."), {78, 206, 122, 10});
}

void TFrmMain::FormCreate() {
  // The window opens centred unless the settings file places it.
  PlaceFromSettings(this, "FormMainLeft", "FormMainTop", kOuterSize, TMissingKey::CentresWindow);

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
  ClockTimer->SetEnabled(true);
  for (QWidget* control : {TimeDspLbl, SecLed1, SecLed2, SecLed3, SecLed4, SecLed5, DateLbl, WeekLbl,
                           ClockSubDspLbl, StopWDspLbl, StopWDspMsLbl, RemLbl, MMLabel1, MMLabel2}) {
    control->raise();
  }
  resize(kOuterSize);
}

void TFrmMain::FormCloseQuery(bool& CanClose) {
  ClockTimer->SetEnabled(false);
  ReleaseFaces();
  CanClose = true;
}

void TFrmMain::ReleaseFaces() {
  for (TFaceImage*& image : FFaceImages) {
    delete image;
    image = nullptr;
  }
  FFaceView->SetPictures(nullptr);
  FPictures.reset();
}

void TFrmMain::ClockTimerTimer(QObject* /*Sender*/) {
  if (FFaceImages[0] == nullptr) {
    return;  // the window is closing: its pictures are gone and its clock stays stopped
  }
  ClockTimer->SetEnabled(false);
  // Re-enabling starts a fresh period: the next tick comes about 15 ms after this one ends. It happens
  // whatever this tick runs into, so that a failing step can never stop the clock.
  const TFinally reenable([this] { ClockTimer->SetEnabled(true); });

  const TLocalTime now = FLocalClock->Now();
  const int s = now.Second;
  if (s == FState.FLastSec) {
    return;
  }
  try {
    TimeDspLbl->setText(FormatHms(now.Hour, now.Minute, s));
    ClockSubDspLbl->setText(TimeDspLbl->text());
  } catch (...) {
    TimeDspLbl->setText(FormatHms(now.Hour, now.Minute, s));
  }
  // The picture shown until now is hidden: in steady running the previous second's, after seconds
  // without a tick (a stalled main thread, the wall clock set) whichever it is.
  const auto swapFace = [&] {
    TFaceImage* const current = FFaceImages[static_cast<size_t>(s)];
    current->Show();
    for (TFaceImage* image : FFaceImages) {
      if (image != current && image->Visible()) {
        image->Hide();
      }
    }
  };
  try {
    swapFace();
  } catch (...) {
    swapFace();
  }
  try {
    ShowSecLamps();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a lamp left as it was is no reason to stop the tick
  }
  switch (FState.FRemMode) {
    case 0:
      ShowDateWeek(now);
      RemLbl->setText(QString());
      break;
    case 1:
    case 2:
      RemainingStep(now.Hour, now.Minute, s);
      break;
    default:
      break;
  }
  FState.FLastSec = s;
}

void TFrmMain::StopWTimerTimer(QObject* /*Sender*/) {
  constexpr int64_t kDayMs = 86400000;
  const int64_t interval = StopWTimer->Interval();
  if (FState.FCountDir == 0) {
    FState.FTimerMs += interval;
    if (FState.FTimerMs == kDayMs) {  // only equality wraps: a value set above a day counts on
      FState.FTimerMs = 0;
    }
  } else if (FState.FCountDir == 1) {
    FState.FTimerMs -= interval;
    // The countdown ends one interval after zero: stopped, counting up, at zero, with the keys to match.
    if (FState.FTimerMs < 0) {
      FrmCntrl->AtimerStopBtn->Click();
      FrmCntrl->AtimerStopBtn->SetDown(true);
      FrmCntrl->BTimerCUpBtn->Click();
      FrmCntrl->BTimerCUpBtn->SetDown(true);
      FrmCntrl->AtimerResetBtn->Click();
    }
  }
  // Each text is rewritten only when what it shows changes.
  const TSplitTime split = SplitMs(FState.FTimerMs);
  if (split.Seconds != FState.FLastStopWSec) {
    StopWDspLbl->setText(FormatHms(split.Hours, split.Minutes, split.Seconds) + u'.');
    FState.FLastStopWSec = split.Seconds;
  }
  if (const int32_t tenth = split.Milliseconds / 100; tenth != FState.FLastStopWTenth) {
    StopWDspMsLbl->setText(QString::number(tenth));
    FState.FLastStopWTenth = tenth;
  }
}

void TFrmMain::ShowSecLamps() {
  const QString text = TimeDspLbl->text();
  const int digit = text.size() >= 8 ? text.at(7).digitValue() : -1;
  if (digit < 0) {
    return;
  }
  // Through each group of five seconds the lit lamps count 1, 2, 3, 4, 5; SecLed1 is never hidden. In
  // steady running each second lights one lamp more; setting the whole count keeps the lamps right
  // after seconds without a tick as well.
  QLabel* const lamps[] = {SecLed1, SecLed2, SecLed3, SecLed4, SecLed5};
  const int phase = digit % 5;
  FLampsCounting = FLampsCounting || phase == 1;
  if (!FLampsCounting) {
    lamps[(phase + 4) % 5]->show();  // until then all five stay lit, as at start-up
    return;
  }
  const int lit = phase == 0 ? 5 : phase;
  for (int i = 1; i < 5; ++i) {
    lamps[i]->setVisible(i < lit);
  }
}

void TFrmMain::ShowDateWeek(const TLocalTime& Now) {
  const QString shown = DateLbl->text();
  const qsizetype slash = shown.indexOf(u'/');
  bool isNumber = false;
  const int dayShown = slash < 0 ? 0 : shown.mid(slash + 1, 2).toInt(&isNumber);
  if (!FDateShown || !isNumber || dayShown != Now.Day) {
    DateLbl->setText(QString::asprintf("%d/%d", Now.Month, Now.Day));
    FDateShown = true;
  }
  const TWeekday& weekday = kWeekdays[static_cast<size_t>(std::clamp(Now.DayOfWeek, 1, 7) - 1)];
  SetTextColour(WeekLbl, QColor::fromRgb(weekday.Colour));
  WeekLbl->setText(QString::fromLatin1(weekday.Text));
}

// Counts down to the target time of day; once it has passed, the label keeps the last text written.
void TFrmMain::RemainingStep(int Hour, int Minute, int Second) {
  FState.FNowMs = HmsToMs(Hour, Minute, Second);
  const int64_t remaining = FState.FTargetMs - FState.FNowMs;
  if (remaining < 0) {
    return;
  }
  if (FState.FRemMode == 1) {
    const TSplitTime split = SplitMs(remaining);
    RemLbl->setText(FormatHms(split.Hours, split.Minutes, split.Seconds));
  } else {
    RemLbl->setText(QString::number(remaining / 1000));
  }
}

void TFrmMain::closeEvent(QCloseEvent* Event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  Event->setAccepted(canClose);
  // The panel and the tools belong to the main window: closing it ends the program even while the
  // panel is still shown. exit() rather than quit(), which would first ask every other window to close
  // and give up while the panel stays.
  if (canClose) {
    QCoreApplication::exit(0);
  }
}

void TFrmMain::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  FOuterSize.Apply(this);
}

void TFrmMain::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  FOuterSize.Apply(this);
}
