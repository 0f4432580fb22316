/*
 * Builds the operator's control panel: a frameless tool window with two mode panels of the same
 * size stacked in one place and a calculator strip below them. The factory functions create each
 * picture, label, click area and key. Choosing ties every control's click to OperationChosen and
 * records the latching keys by operation. ShowModel follows the model's Changed signal: it
 * switches which mode panel is visible, refits the target time, re-latches the run keys and marks
 * the meter. ShowOperationRan latches a key after its operation has run. The model is held as a
 * const reference, so the panel only reports choices and never changes the model itself.
 */
#include "control/ControlPanel.h"

#include <QCloseEvent>
#include <QLabel>

#include <functional>
#include <optional>
#include <type_traits>

#include "assets/PanelPictures.h"
#include "control/StandbyInput.h"
#include "widgets/ClickArea.h"
#include "widgets/Colours.h"
#include "widgets/FirstPaint.h"
#include "widgets/FitText.h"
#include "widgets/FontFamilies.h"
#include "widgets/LevelMeter.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowPlace.h"

namespace {

// The target time's digits; hours of four digits or more are set smaller so that none is cut.
constexpr int kTargetPixels = 40;
// Beside the stand-by key.
constexpr QRect kStandbyMeterPlace{12, 60, 14, 66};

QWidget* NewPanel(QWidget* parent, const QRect& place, const QColor& colour) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(place);
  SetBackground(panel, colour);
  return panel;
}

// When a picture control's picture is drawn (and dropped).
enum class TPictureHold {
  // When first needed on screen, or once the program has settled, so that drawing it does not hold up
  // the clock's first face; then kept.
  Kept,
  // Just before it is painted, and dropped when it is hidden: for a panel of which only one at a time is
  // on screen.
  WhileShown,
};

// A picture control that fills its parent.
QLabel* NewImage(QWidget* parent, std::function<QPixmap()> picture, TPictureHold hold = TPictureHold::Kept) {
  auto* label = new QLabel(parent);
  // The picture function runs each time the label is drawn, so with WhileShown it runs again every
  // time the panel is shown after being hidden.
  auto draw = [label, picture] { label->setPixmap(picture()); };
  if (hold == TPictureHold::WhileShown) {
    DrawWhileShown(label, draw, [label] { label->clear(); });
  } else {
    DrawBeforeFirstPaint(label, draw);
  }
  // The label takes the parent's size as it is now, so the parent needs its final geometry before
  // this call. A later resize of the parent does not reach the label.
  label->setGeometry(QRect(QPoint(0, 0), parent->size()));
  return label;
}

QLabel* NewText(QWidget* parent, const QString& text, QPoint place, int pixels, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setFont(PixelFont(kSansFamily, pixels, true));
  SetTextColour(label, colour);
  label->move(place);
  // Sizes the label to its text. FTargetTime replaces this with a fixed box afterwards.
  label->adjustSize();
  return label;
}

TClickArea* NewClickArea(QWidget* parent, const QRect& place, const char* objectName, const QString& name) {
  auto* area = new TClickArea(parent);
  area->setObjectName(QLatin1String(objectName));
  area->setGeometry(place);
  area->setAccessibleName(name);
  return area;
}

// A key of the panel: drawn from its pictures only, black behind them, no focus.
TPictureButton* NewKey(QWidget* parent, const QRect& place, TKeyGlyph glyph, const char* objectName,
                       const QString& name, qreal dpr, int group = 0, bool down = false) {
  auto* key = new TPictureButton(parent);
  key->setObjectName(QLatin1String(objectName));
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
  // Group 0 keeps a key out of FLatchingKeys. A down key starts latched, so each latching set
  // begins with one key down: Stop, Count up and Remaining off.
  key->SetGroupIndex(group);
  key->SetDown(down);
  key->setAccessibleName(name);
  key->setToolTip(name);
  return key;
}

}  // namespace

TControlPanel::TControlPanel(const TClockModel& Model, TStandbyInput& StandbyInput, QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FModel(Model) {
  setWindowTitle(QStringLiteral("Tavendry control panel"));
  SetBackground(this, kPanelBackground);

  const qreal dpr = devicePixelRatioF();
  FPanels = NewPanel(this, {0, 0, 285, 315}, Qt::gray);
  // The timer panel is made first and hidden, and the clock panel made after it starts visible.
  // The window therefore opens on the clock panel until ShowModel receives a Mode change.
  CreateTimerPanel(dpr, StandbyInput);
  CreateClockPanel(dpr);  // over the timer panel, in its place
  CreateCalculatorStrip(dpr);
  PlaceFromSettings(this, "FormCntLeft", "FormCntTop", kSize, TMissingKey::TakesZero);
  // Fixing the size after placement keeps the window at kSize wherever the settings put it.
  setFixedSize(kSize);
  // Only changes after this point reach ShowModel. The first target text comes from NewText, and
  // the first latches come from the keys' down flags.
  connect(&FModel, &TClockModel::Changed, this, &TControlPanel::ShowModel);
}

TControlPanel::~TControlPanel() = default;

void TControlPanel::closeEvent(QCloseEvent* Event) {
  // Every close request is refused, so closing the window from the system leaves it open.
  Event->ignore();
}

template <class TControl>
void TControlPanel::Choosing(TControl* Control, TOperation Operation) {
  Control->OnClick = [this, Operation](QObject*) {
    // Emitting only reports the choice; running it is left to the receivers. Directly connected
    // receivers have finished before emit returns, so ShowTimerRun below sees the model after the
    // operation.
    emit OperationChosen(Operation);
    if (Operation == TOperation::Standby || Operation == TOperation::Start || Operation == TOperation::Stop) {
      ShowTimerRun();  // the click latched its key before the operation ran, which may have failed
    }
  };
  // Click areas have no group index, so this check is compiled only for picture buttons. Keys of
  // group 0 (Reset, Set timer, Set target, calculator) are never entered, so ShowOperationRan
  // ignores their operations.
  if constexpr (std::is_same_v<TControl, TPictureButton>) {
    if (Control->GroupIndex() != 0) {
      FLatchingKeys[Operation] = Control;  // one of a set of latching keys
    }
  }
}

void TControlPanel::CreateTimerPanel(qreal Dpr, TStandbyInput& StandbyInput) {
  using O = TOperation;
  FTimerPanel = NewPanel(FPanels, {0, 0, 285, 315}, Qt::black);
  FTimerPanel->setObjectName(QStringLiteral("TimerPanel"));
  FTimerPanel->hide();
  NewImage(
      FTimerPanel, [Dpr] { return TimerPanelPicture(Dpr); }, TPictureHold::WhileShown);
  Choosing(NewClickArea(FTimerPanel, {3, 5, 141, 43}, "ClockModeTab", QStringLiteral("Clock mode")),
           O::ToClockMode);
  Choosing(NewKey(FTimerPanel, {37, 58, 68, 68}, TKeyGlyph::Standby, "StandbyKey", QStringLiteral("Stand-by"),
                  Dpr, 20),
           O::Standby);
  Choosing(
      NewKey(FTimerPanel, {109, 58, 68, 68}, TKeyGlyph::Start, "StartKey", QStringLiteral("Start"), Dpr, 20),
      O::Start);
  Choosing(NewKey(FTimerPanel, {181, 58, 68, 68}, TKeyGlyph::Stop, "StopKey", QStringLiteral("Stop"), Dpr, 20,
                  true),
           O::Stop);
  Choosing(NewKey(FTimerPanel, {37, 162, 68, 68}, TKeyGlyph::Reset, "ResetKey", QStringLiteral("Reset"), Dpr),
           O::Reset);
  Choosing(NewKey(FTimerPanel, {109, 163, 68, 68}, TKeyGlyph::TimeSet, "SetTimerKey",
                  QStringLiteral("Set timer"), Dpr),
           O::EditTimer);
  Choosing(NewKey(FTimerPanel, {37, 249, 107, 47}, TKeyGlyph::CountUp, "CountUpKey",
                  QStringLiteral("Count up"), Dpr, 12, true),
           O::CountUp);
  Choosing(NewKey(FTimerPanel, {144, 249, 107, 47}, TKeyGlyph::CountDown, "CountDownKey",
                  QStringLiteral("Count down"), Dpr, 12),
           O::CountDown);
  // Beside the stand-by key, once capture runs: the input's level, so that one sees sound arrive.
  FStandbyMeter = new TLevelMeter(FTimerPanel);
  FStandbyMeter->setObjectName(QStringLiteral("StandbyMeter"));
  FStandbyMeter->setGeometry(kStandbyMeterPlace);
  // StandbyInput is captured by reference and must outlive the meter. Each call takes the held
  // peaks from the input.
  FStandbyMeter->SetSource([&StandbyInput] {
    const TPeakLevels peaks = StandbyInput.TakeHeldPeaks();
    return TLevelMeter::TLevels(peaks.LeftDb(), peaks.RightDb());
  });
  FStandbyMeter->hide();
  // The start level is read once, here. The armed mark keeps this value for the panel's whole
  // life.
  FStartLevel = StandbyInput.StartLevel();
  connect(&StandbyInput, &TStandbyInput::Opened, FStandbyMeter, &QWidget::show);
}

void TControlPanel::CreateClockPanel(qreal Dpr) {
  using O = TOperation;
  FClockPanel = NewPanel(FPanels, {0, 0, 285, 315}, Qt::black);
  FClockPanel->setObjectName(QStringLiteral("ClockPanel"));
  NewImage(
      FClockPanel, [Dpr] { return ClockPanelPicture(Dpr); }, TPictureHold::WhileShown);
  Choosing(NewClickArea(FClockPanel, {144, 0, 141, 43}, "TimerModeTab", QStringLiteral("Timer mode")),
           O::ToTimerMode);
  NewText(FClockPanel, QStringLiteral("target time"), {16, 60}, 12, QColor(255, 64, 64));
  FTargetTime = NewText(FClockPanel, FModel.TargetText(), {20, 76}, kTargetPixels, Qt::white);
  FTargetTime->setObjectName(QStringLiteral("TargetTime"));
  // Replaces adjustSize's size with a fixed 175 by 66 box. ShowModel's FitText fills this box with
  // kTargetPixels as its size.
  FTargetTime->setGeometry(20, 76, 175, 66);
  FTargetTime->setAlignment(Qt::AlignCenter);
  Choosing(NewKey(FClockPanel, {207, 95, 66, 55}, TKeyGlyph::TimeSet, "SetTargetKey",
                  QStringLiteral("Set target"), Dpr),
           O::EditTarget);
  NewText(FClockPanel, QStringLiteral("remain / diff"), {16, 179}, 12, Qt::white);
  Choosing(NewKey(FClockPanel, {17, 220, 85, 68}, TKeyGlyph::Off, "RemainingOffKey",
                  QStringLiteral("Remaining off"), Dpr, 20, true),
           O::RemainingOff);
  Choosing(NewKey(FClockPanel, {101, 220, 85, 68}, TKeyGlyph::Time, "RemainingHmsKey",
                  QStringLiteral("Remaining time"), Dpr, 20),
           O::RemainingHms);
  Choosing(NewKey(FClockPanel, {186, 220, 85, 68}, TKeyGlyph::Sec, "RemainingSecondsKey",
                  QStringLiteral("Remaining seconds"), Dpr, 20),
           O::RemainingSeconds);
}

void TControlPanel::CreateCalculatorStrip(qreal Dpr) {
  QWidget* strip = NewPanel(this, {0, 315, 285, 65}, kPanelBackground);
  NewImage(strip, [Dpr] { return StripPicture(Dpr); });
  TPictureButton* calculator = NewKey(strip, {5, 5, 277, 54}, TKeyGlyph::TimeCalc, "CalculatorKey",
                                      QStringLiteral("Time calculator"), Dpr);
  calculator->SetColorChange(false);
  Choosing(calculator, TOperation::OpenCalculator);
}

// Fields holds only what changed, and each branch refreshes its own part. A change of Running
// alone, for example, calls only ShowTimerRun.
void TControlPanel::ShowModel(TClockFields Fields) {
  if (Fields & TClockField::Mode) {
    const bool timerMode = FModel.Mode() == TClockMode::Timer;
    FTimerPanel->setVisible(timerMode);
    FClockPanel->setVisible(!timerMode);
  }
  if (Fields & TClockField::Target) {
    FitText(FTargetTime, FModel.TargetText(), kTargetPixels);
  }
  if (Fields & (TClockField::Running | TClockField::Standby)) {
    ShowTimerRun();
  }
  if (Fields & TClockField::Trigger) {
    // The meter shows the start level as a mark only while the trigger is Armed. Off and Fired
    // clear the mark.
    FStandbyMeter->SetMark(FModel.Trigger() == TTriggerState::Armed ? std::optional<double>(FStartLevel)
                                                                    : std::nullopt);
  }
}

void TControlPanel::ShowTimerRun() {
  // Running wins over Standby. Running with Standby still set latches Start, and neither one set
  // latches Stop.
  const TOperation shown = FModel.Running()   ? TOperation::Start
                           : FModel.Standby() ? TOperation::Standby
                                              : TOperation::Stop;
  // at() throws for a missing key. All three run keys are registered in CreateTimerPanel with
  // group 20, so each of them is found.
  FLatchingKeys.at(shown)->SetDown(true);
}

void TControlPanel::ShowOperationRan(TOperation Operation) {
  // Operations without a latching key, such as Reset or OpenCalculator, leave the keys as they
  // are.
  if (const auto latching = FLatchingKeys.find(Operation); latching != FLatchingKeys.end()) {
    latching->second->SetDown(true);
  }
}
