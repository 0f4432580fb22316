#include "control/WControl.h"

#include <QCloseEvent>
#include <QLabel>

#include <functional>

#include "control/HotKeyDispatcher.h"

#include "assets/PanelPictures.h"
#include "calculator/CalculatorWindow.h"
#include "clock/wMain.h"
#include "core/ClockState.h"
#include "core/Finally.h"
#include "core/Settings.h"
#include "core/TimeText.h"
#include "core/WindowPlacement.h"
#include "platform/audio/WaveIn.h"
#include "timeentry/TimeEditor.h"
#include "timer/SVATimer.h"
#include "widgets/BindClick.h"
#include "widgets/ClickArea.h"
#include "widgets/FirstPaint.h"
#include "widgets/FitText.h"
#include "widgets/LevelMeter.h"
#include "widgets/PictBtn.h"

TFrmCntrl* FrmCntrl = nullptr;

namespace {

// The target time's digits; hours of four digits or more are set smaller so that none is cut.
constexpr int kTargetPixels = 40;

QWidget* NewPanel(QWidget* parent, const QRect& place, const QColor& colour) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(place);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, colour);
  panel->setPalette(palette);
  return panel;
}

// A picture control that fills its parent. Its picture is drawn when first needed on screen (or once
// the program has settled), so that drawing it does not hold up the clock's first face.
QLabel* NewImage(QWidget* parent, std::function<QPixmap()> picture) {
  auto* label = new QLabel(parent);
  DrawBeforeFirstPaint(label, [label, picture] { label->setPixmap(picture()); });
  label->setGeometry(QRect(QPoint(0, 0), parent->size()));
  return label;
}

QLabel* NewText(QWidget* parent, const QString& text, QPoint place, int pixels, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->move(place);
  label->adjustSize();
  return label;
}

TClickArea* NewClickArea(QWidget* parent, const QRect& place, const QString& name) {
  auto* area = new TClickArea(parent);
  area->setGeometry(place);
  area->setAccessibleName(name);
  return area;
}

// A key of the panel: drawn from its pictures only, black behind them, no focus.
TPictureButton* NewKey(QWidget* parent, const QRect& place, TKeyGlyph glyph, const QString& name, qreal dpr,
                       int group = 0, bool down = false) {
  auto* key = new TPictureButton(parent);
  key->setGeometry(place);
  key->SetButtonStyle(TButtonStyle::bsNone);
  key->SetDrawCaption(false);
  key->SetFocusStyle(TFocusStyle::bfsNone);
  key->SetColor(Qt::black);
  key->SetStretch(false);
  key->SetTransparent(false);
  key->SetPictureMaker(KeyPictureMaker(glyph, place.size(), dpr));
  // Keys of the hidden panel too, so that the first switch of modes shows them at once.
  DrawBeforeFirstPaint(key, [key] { key->MakeShownPicture(); });
  key->SetGroupIndex(group);
  key->SetDown(down);
  key->setAccessibleName(name);
  key->setToolTip(name);
  return key;
}

}  // namespace

TFrmCntrl::TFrmCntrl(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Tavendry control panel"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(kBackground));
  setPalette(palette);

  MMWaveIn1 = NewWaveIn();
  MMWaveIn1->SetOutput(&MMPeakDetect1);

  const qreal dpr = devicePixelRatioF();
  MMPanel1 = NewPanel(this, {0, 0, 285, 315}, Qt::gray);
  CreateTimerPanel(dpr);
  CreateClockPanel(dpr);
  CreateCalculatorStrip(dpr);
}

TFrmCntrl::~TFrmCntrl() = default;

void TFrmCntrl::closeEvent(QCloseEvent* Event) {
  Event->ignore();
}

void TFrmCntrl::WMHotKey(uint32_t Id) {
  FHotKeys->Dispatch(Id);
}

const std::array<uint16_t, 19>& TFrmCntrl::HotKeyAtoms() const {
  return FHotKeys->Atoms();
}

void TFrmCntrl::CreateTimerPanel(qreal Dpr) {
  ATimerControlPnl = NewPanel(MMPanel1, {0, 0, 285, 315}, Qt::black);
  ATimerControlPnl->hide();
  Image1 = NewImage(ATimerControlPnl, [Dpr] { return TimerPanelPicture(Dpr); });
  AtimerModeBtn1 = NewClickArea(ATimerControlPnl, {3, 5, 141, 43}, QStringLiteral("Clock mode"));
  AtimerStbBtn =
      NewKey(ATimerControlPnl, {37, 58, 68, 68}, TKeyGlyph::Standby, QStringLiteral("Stand-by"), Dpr, 20);
  AtimerStartBtn =
      NewKey(ATimerControlPnl, {109, 58, 68, 68}, TKeyGlyph::Start, QStringLiteral("Start"), Dpr, 20);
  AtimerStopBtn =
      NewKey(ATimerControlPnl, {181, 58, 68, 68}, TKeyGlyph::Stop, QStringLiteral("Stop"), Dpr, 20, true);
  AtimerResetBtn =
      NewKey(ATimerControlPnl, {37, 162, 68, 68}, TKeyGlyph::Reset, QStringLiteral("Reset"), Dpr);
  AtimerTmSetBtn =
      NewKey(ATimerControlPnl, {109, 163, 68, 68}, TKeyGlyph::TimeSet, QStringLiteral("Set timer"), Dpr);
  BTimerCUpBtn = NewKey(ATimerControlPnl, {37, 249, 107, 47}, TKeyGlyph::CountUp, QStringLiteral("Count up"),
                        Dpr, 12, true);
  BTimerCDwnBtn = NewKey(ATimerControlPnl, {144, 249, 107, 47}, TKeyGlyph::CountDown,
                         QStringLiteral("Count down"), Dpr, 12);
  // Beside the stand-by key, once capture runs: the input's level, so that one sees sound arrive.
  StandbyMeter = new TLevelMeter(ATimerControlPnl);
  StandbyMeter->setGeometry(kStandbyMeterPlace);
  StandbyMeter->SetSource([this] {
    const TPeakLevels peaks = MMPeakDetect1.TakeHeld();
    return TLevelMeter::TLevels(peaks.LeftDb(), peaks.RightDb());
  });
  StandbyMeter->hide();
  BindClick(AtimerModeBtn1, this, &TFrmCntrl::AtimerModeBtn1Click);
  BindClick(AtimerStbBtn, this, &TFrmCntrl::AtimerStbBtnClick);
  BindClick(AtimerStartBtn, this, &TFrmCntrl::AtimerStartBtnClick);
  BindClick(AtimerStopBtn, this, &TFrmCntrl::AtimerStopBtnClick);
  BindClick(AtimerResetBtn, this, &TFrmCntrl::AtimerResetBtnClick);
  BindClick(AtimerTmSetBtn, this, &TFrmCntrl::AtimerTmSetBtnClick);
  BindClick(BTimerCUpBtn, this, &TFrmCntrl::BTimerCUpBtnClick);
  BindClick(BTimerCDwnBtn, this, &TFrmCntrl::BTimerCDwnBtnClick);
}

void TFrmCntrl::CreateClockPanel(qreal Dpr) {
  ClockCntlPnl = NewPanel(this, {0, 0, 285, 315}, Qt::black);
  Image3 = NewImage(ClockCntlPnl, [Dpr] { return ClockPanelPicture(Dpr); });
  AtimerModeBtn2 = NewClickArea(ClockCntlPnl, {144, 0, 141, 43}, QStringLiteral("Timer mode"));
  Label1 = NewText(ClockCntlPnl, QStringLiteral("target time"), {16, 60}, 12, QColor(255, 64, 64));
  AlermTimeLbl = NewText(ClockCntlPnl, QStringLiteral("00:00:00"), {20, 76}, kTargetPixels, Qt::white);
  AlermTimeLbl->setGeometry(20, 76, 175, 66);
  AlermTimeLbl->setAlignment(Qt::AlignCenter);
  AlermTimeSetBtn =
      NewKey(ClockCntlPnl, {207, 95, 66, 55}, TKeyGlyph::TimeSet, QStringLiteral("Set target"), Dpr);
  Label2 = NewText(ClockCntlPnl, QStringLiteral("remain / diff"), {16, 179}, 12, Qt::white);
  RemOffBtn =
      NewKey(ClockCntlPnl, {17, 220, 85, 68}, TKeyGlyph::Off, QStringLiteral("Remaining off"), Dpr, 20, true);
  RemTimeBtn =
      NewKey(ClockCntlPnl, {101, 220, 85, 68}, TKeyGlyph::Time, QStringLiteral("Remaining time"), Dpr, 20);
  RemSecBtn =
      NewKey(ClockCntlPnl, {186, 220, 85, 68}, TKeyGlyph::Sec, QStringLiteral("Remaining seconds"), Dpr, 20);
  BindClick(AtimerModeBtn2, this, &TFrmCntrl::AtimerModeBtn2Click);
  BindClick(AlermTimeSetBtn, this, &TFrmCntrl::AlermTimeSetBtnClick);
  BindClick(RemOffBtn, this, &TFrmCntrl::RemOffBtnClick);
  BindClick(RemTimeBtn, this, &TFrmCntrl::RemTimeBtnClick);
  BindClick(RemSecBtn, this, &TFrmCntrl::RemSecBtnClick);
}

void TFrmCntrl::CreateCalculatorStrip(qreal Dpr) {
  MMPanel2 = NewPanel(this, {0, 315, 285, 65}, QColor::fromRgb(kBackground));
  Image2 = NewImage(MMPanel2, [Dpr] { return StripPicture(Dpr); });
  NrKirikaeBtn2 =
      NewKey(MMPanel2, {5, 5, 277, 54}, TKeyGlyph::TimeCalc, QStringLiteral("Time calculator"), Dpr);
  NrKirikaeBtn2->SetColorChange(false);
  BindClick(NrKirikaeBtn2, this, &TFrmCntrl::NrKirikaeBtn2Click);
}

void TFrmCntrl::FormCreate() {
  PlaceFromSettings(this, "FormCntLeft", "FormCntTop", kSize, TMissingKey::TakesZero);
  const TIniFile ini(SettingsFilePath());
  FStartLevel = ini.ReadInteger("TRIGGER", "STARTLEVEL", -60);
  FInputDevNo = ini.ReadInteger("Main", "InputDevNo", 0);
  MMWaveIn1->SetDeviceId(FInputDevNo);
  setFixedSize(kSize);
  // The clock panel lies over the timer panel, in its place.
  ClockCntlPnl->setParent(MMPanel1);
  ClockCntlPnl->move(ATimerControlPnl->pos());
  ClockCntlPnl->show();
  FContext = 0;
  FHotKeys = std::make_unique<THotKeyDispatcher>(*this);
  FHotKeys->Reserve();
}

void TFrmCntrl::BTimerCUpBtnClick(QObject* /*Sender*/) {
  FrmMain->State().FCountDir = 0;
}

void TFrmCntrl::BTimerCDwnBtnClick(QObject* /*Sender*/) {
  FrmMain->State().FCountDir = 1;
}

void TFrmCntrl::AtimerStartBtnClick(QObject* /*Sender*/) {
  FrmMain->StopWTimer->SetEnabled(true);
}

void TFrmCntrl::AtimerStopBtnClick(QObject* /*Sender*/) {
  FrmMain->StopWTimer->SetEnabled(false);
}

// The timer tick rewrites each display text only when its field differs from what it last wrote, so a
// writer of the texts also notes what they now show: else the next tick may leave a stale digit standing.
void TFrmCntrl::AtimerResetBtnClick(QObject* /*Sender*/) {
  FrmMain->State().FTimerMs = 0;
  FrmMain->StopWDspLbl->setText(QStringLiteral("00:00:00."));
  FrmMain->StopWDspMsLbl->setText(QStringLiteral("0"));
  FrmMain->State().FLastStopWSec = 0;
  FrmMain->State().FLastStopWTenth = 0;
}

void TFrmCntrl::ShowRemaining(int32_t Mode) {
  FrmMain->WeekLbl->setVisible(Mode == 0);
  FrmMain->DateLbl->setVisible(Mode == 0);
  FrmMain->RemLbl->setVisible(Mode != 0);
  FrmMain->State().FRemMode = Mode;
}

void TFrmCntrl::RemOffBtnClick(QObject* /*Sender*/) {
  ShowRemaining(0);
}

void TFrmCntrl::RemTimeBtnClick(QObject* /*Sender*/) {
  ShowRemaining(1);
}

void TFrmCntrl::RemSecBtnClick(QObject* /*Sender*/) {
  ShowRemaining(2);
}

void TFrmCntrl::AtimerModeBtn1Click(QObject* /*Sender*/) {
  for (QWidget* shown : {FrmMain->TimeDspLbl, FrmMain->WeekLbl, FrmMain->DateLbl}) {
    shown->show();
  }
  for (QWidget* hidden : {FrmMain->ClockSubDspLbl, FrmMain->StopWDspLbl, FrmMain->StopWDspMsLbl}) {
    hidden->hide();
  }
  AtimerStopBtn->Click();
  AtimerStopBtn->SetDown(true);
  ATimerControlPnl->hide();
  ClockCntlPnl->show();
  FContext = 0;
}

void TFrmCntrl::AtimerModeBtn2Click(QObject* /*Sender*/) {
  RemOffBtn->Click();
  RemOffBtn->SetDown(true);
  for (QWidget* hidden : {FrmMain->TimeDspLbl, FrmMain->WeekLbl, FrmMain->DateLbl}) {
    hidden->hide();
  }
  for (QWidget* shown : {FrmMain->ClockSubDspLbl, FrmMain->StopWDspLbl, FrmMain->StopWDspMsLbl}) {
    shown->show();
  }
  ATimerControlPnl->show();
  ClockCntlPnl->hide();
  FContext = 1;
}

// A failure to start the capture ends the action here, with the timer stopped and the panel in stand-by.
void TFrmCntrl::AtimerStbBtnClick(QObject* /*Sender*/) {
  AtimerStopBtnClick(this);
  FStandby = true;
  MMWaveIn1->Start();
  StandbyMeter->show();
}

void TFrmCntrl::AtimerTmSetBtnClick(QObject* /*Sender*/) {
  if (const auto edited = EditTime(FrmMain->StopWDspLbl)) {
    TakeTimerTime(edited->first, edited->second);
  }
}

void TFrmCntrl::AlermTimeSetBtnClick(QObject* /*Sender*/) {
  if (const auto edited = EditTime(AlermTimeLbl)) {
    TakeTargetTime(edited->first, edited->second);
  }
}

void TFrmCntrl::TakeTimerTime(const QString& Text, int64_t Ms) {
  FrmMain->StopWDspLbl->setText(Text);
  FrmMain->StopWDspMsLbl->setText(QStringLiteral("0"));
  FrmMain->State().FTimerMs = Ms;  // a running timer goes on from the new value
  FrmMain->State().FLastStopWSec = static_cast<int32_t>(Ms / 1000 % 60);
  FrmMain->State().FLastStopWTenth = 0;
}

void TFrmCntrl::TakeTargetTime(const QString& Text, int64_t Ms) {
  FitText(AlermTimeLbl, Text, kTargetPixels);
  FrmMain->State().FTargetMs = Ms;
}

std::optional<std::pair<QString, int64_t>> TFrmCntrl::EditTime(const QLabel* TimeText) {
  const THmsFields shown = ReadTimeText(TimeText->text());
  std::optional<THmsFields> edited;
  ShowToolModal(2, [&] { edited = FrmTimeSpin->Edit(shown); });
  if (!edited) {
    return std::nullopt;  // closed other than by OK: nothing was chosen
  }
  return std::make_pair(FormatHms(edited->Hours, edited->Minutes, edited->Seconds),
                        HmsToMs(edited->Hours, edited->Minutes, edited->Seconds));
}

void TFrmCntrl::ShowToolModal(int32_t Context, const std::function<void()>& Show) {
  const int32_t saved = std::exchange(FContext, Context);
  const TFinally restore([this, saved] { FContext = saved; });
  Show();
}

// The calculator's answer is taken however it was closed. A negative answer gives zero; otherwise the
// text shows as it stands (three hour digits from 100 hours on) and the value is the calculator's own
// 64-bit total, not the text read back.
void TFrmCntrl::NrKirikaeBtn2Click(QObject* /*Sender*/) {
  const int32_t saved = FContext;
  TCalculatorAnswer answer;
  ShowToolModal(3, [&] { answer = Frmdentaku->Calculate(); });
  const bool negative = answer.Text.startsWith(QLatin1Char('-'));
  const QString text = negative ? QStringLiteral("00:00:00") : answer.Text;
  const int64_t value = negative ? 0 : answer.Ms;
  if (saved != 0) {
    TakeTimerTime(text, value);
  } else {
    TakeTargetTime(text, value);
  }
}
