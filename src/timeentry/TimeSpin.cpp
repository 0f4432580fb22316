/*
 * Hosts an editor-flavour keypad and an OK key in a fixed dialog. CreateContents builds the panel,
 * the keypad and OK. PresetTime calls EnsureContents first, so a preset made before the first
 * showing has controls to write to. Each non-spontaneous show resets the entry cursor. OK copies
 * the three field texts into the result strings and ends the dialog with 1.
 */
#include "timeentry/TimeSpin.h"

#include <QKeyEvent>
#include <QLabel>

#include "core/ActionGuard.h"
#include "widgets/WindowPlace.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/BindClick.h"
#include "widgets/TouchButton.h"

TFrmTimeSpin* FrmTimeSpin = nullptr;

namespace {

constexpr QPoint kOkPlace{523, 265};
constexpr QSize kOkSize{65, 64};

}  // namespace

// A fixed tool window without any title-bar button: it closes only through OK.
TFrmTimeSpin::TFrmTimeSpin(QWidget* Owner) : TToolDialog(Owner, TToolBorderIcons::None, kClientSize) {
  setWindowTitle(QStringLiteral("TIME EDITOR"));
}

void TFrmTimeSpin::CreateContents() {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);

  MMPanel7 = new QWidget(this);
  MMPanel7->setObjectName(QStringLiteral("MMPanel7"));
  MMPanel7->setGeometry(QRect(QPoint(0, 0), kClientSize));
  MMPanel7->setStyleSheet(
      QStringLiteral("#MMPanel7 { background: #14171B; border: 1px solid; border-color: #07080A #2A2F36 "
                     "#2A2F36 #07080A; }"));
  MMPanel7->setAttribute(Qt::WA_StyledBackground);

  Keypad = new TTimeKeypad(TKeypadFlavour::Editor, EditorKeypadLayout(), MMPanel7);
  Keypad->setGeometry(MMPanel7->rect());

  OK_Btn = new TTouchButton(QStringLiteral("OK"), 16, Keypad);
  OK_Btn->setGeometry(QRect(kOkPlace, kOkSize));
  BindClick(OK_Btn, this, &TFrmTimeSpin::OK_BtnClick);
}

TFrmTimeSpin::~TFrmTimeSpin() = default;

void TFrmTimeSpin::FormCreate() {
  // With TMissingKey::TakesZero, a position missing from the settings places the window at 0.
  PlaceFromSettings(this, "FormTimeEdtLeft", "FormTimeEdtTop", kClientSize, TMissingKey::TakesZero);
}

void TFrmTimeSpin::FormShow() {
  Keypad->ResetEntryCursor();
  Keypad->SetNextDigit(1);
}

void TFrmTimeSpin::OK_BtnClick(QObject* /*Sender*/) {
  FResultHour = Keypad->HrLed->text();
  FResultMin = Keypad->MinLed->text();
  FResultSec = Keypad->SecLed->text();
  done(1);
}

void TFrmTimeSpin::PresetTime(int Hour, int Minute, int Second, const QColor& Colour) {
  EnsureContents();
  Keypad->PresetTime(Hour, Minute, Second, Colour);
}

void TFrmTimeSpin::showEvent(QShowEvent* Event) {
  TToolDialog::showEvent(Event);
  // Spontaneous shows come from the window system, for example a restore, and leave the entry
  // where it was.
  if (!Event->spontaneous()) {
    FormShow();
  }
}

// The keyboard's digits press the digit keys. No key closes the window: Escape does not cancel it.
void TFrmTimeSpin::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  // The only modifier allowed is the keypad's, so digits from the main row and the number pad both
  // count; other combinations go to the base handler.
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && (Event->modifiers() & ~Qt::KeypadModifier) == 0) {
    TTouchButton* digitKey = Keypad->DigitKey(key - Qt::Key_0);
    // A digit key that is disabled swallows the keystroke without any effect.
    if (digitKey->isEnabled()) {
      RunAction([digitKey] { digitKey->Click(); });
    }
    return;
  }
  // Returning here keeps the base dialog from treating Escape as a cancel.
  if (key == Qt::Key_Escape) {
    return;
  }
  TToolDialog::keyPressEvent(Event);
}
