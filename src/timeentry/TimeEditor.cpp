/*
 * A modal dialog in which a time of day is keyed in on the editor's keypad and confirmed with OK.
 * Edit calls EnsureContents, presets the keypad, runs the modal loop and hands back the fields
 * that OK took, or nothing when the dialog closed any other way. CreateContents builds the panel,
 * the keypad and the OK key; until FKeypad exists, PressKey does nothing and DisplayText and
 * DisplayColour return empty values. Keyboard digits and PressKey go through the same buttons a
 * touch would click.
 */
#include "timeentry/TimeEditor.h"

#include <QKeyEvent>

#include <utility>

#include "core/ActionGuard.h"
#include "platform/LocalClock.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/BindClick.h"
#include "widgets/Colours.h"
#include "widgets/FontFamilies.h"
#include "widgets/TouchButton.h"
#include "widgets/WindowPlace.h"

namespace {

constexpr QPoint kOkPlace{523, 265};
constexpr QSize kOkSize{65, 64};

}  // namespace

TTimeEditor::TTimeEditor(QWidget* Owner)
    : TToolDialog(Owner, TToolBorderIcons::None, kClientSize), FLocalClock(&SystemLocalClock()) {
  setWindowTitle(QStringLiteral("TIME EDITOR"));
  PlaceFromSettings(this, "FormTimeEdtLeft", "FormTimeEdtTop", kClientSize, TMissingKey::TakesZero);
}

TTimeEditor::~TTimeEditor() = default;

void TTimeEditor::CreateContents() {
  setFont(PixelFont(kProportionalGothicFamily, 12));

  FGroundPanel = new QWidget(this);
  FGroundPanel->setObjectName(QStringLiteral("GroundPanel"));
  FGroundPanel->setGeometry(QRect(QPoint(0, 0), kClientSize));
  FGroundPanel->setStyleSheet(
      QStringLiteral("#GroundPanel { background: %1; border: 1px solid; border-color: %2 %3 %3 %2; }")
          .arg(kDarkGround.name(), kEdgeShadow.name(), kEdgeLight.name()));
  FGroundPanel->setAttribute(Qt::WA_StyledBackground);

  FKeypad = new TTimeKeypad(TKeypadFlavour::Editor, EditorKeypadLayout(), FGroundPanel);
  FKeypad->setGeometry(FGroundPanel->rect());
  FKeypad->SetLocalClock(*FLocalClock);

  // The OK key is a child of the keypad, at fixed pixels over it.
  FOkKey = new TTouchButton(QStringLiteral("OK"), 16, FKeypad);
  FOkKey->setGeometry(QRect(kOkPlace, kOkSize));
  FOkKey->setAccessibleName(QStringLiteral("OK"));
  BindClick(FOkKey, this, &TTimeEditor::OkKeyClick);
}

std::optional<THmsFields> TTimeEditor::Edit(const THmsFields& Preset) {
  EnsureContents();
  FKeypad->PresetTime(Preset.Hours, Preset.Minutes, Preset.Seconds, Qt::white);
  // Cleared before the modal loop and handed back by exchange, so each call returns only the
  // confirmation of its own showing.
  FConfirmed.reset();
  exec();
  return std::exchange(FConfirmed, std::nullopt);
}

TTouchButton* TTimeEditor::KeyFor(TEditorKey Key) const {
  switch (Key) {
    case TEditorKey::Clear:
      return FKeypad->ClearKey();
    case TEditorKey::Now:
      return FKeypad->NowKey();
    case TEditorKey::AddTenSeconds:
      return FKeypad->StepKey(TStepKey::AddTenSeconds);
    case TEditorKey::SubtractTenSeconds:
      return FKeypad->StepKey(TStepKey::SubtractTenSeconds);
    case TEditorKey::Ok:
      return FOkKey;
    // The digit keys' enumerators must follow Digit0 in order: Digit7 gives DigitKey(7).
    default:
      return FKeypad->DigitKey(static_cast<int>(Key) - static_cast<int>(TEditorKey::Digit0));
  }
}

void TTimeEditor::PressKey(TEditorKey Key) {
  if (FKeypad == nullptr) {
    return;  // not shown yet: no key to press
  }
  // A disabled key is not clicked, so a pressed key does no more than a touch could.
  if (TTouchButton* key = KeyFor(Key); key->isEnabled()) {
    key->Click();
  }
}

QString TTimeEditor::DisplayText() const {
  return FKeypad == nullptr ? QString() : FKeypad->DisplayText();
}

QColor TTimeEditor::DisplayColour() const {
  return FKeypad == nullptr ? QColor() : FKeypad->DisplayColour();
}

void TTimeEditor::SetLocalClock(const TLocalClock& Clock) {
  FLocalClock = &Clock;
  if (FKeypad != nullptr) {
    FKeypad->SetLocalClock(Clock);
  }
}

void TTimeEditor::OkKeyClick() {
  // OK takes what the display shows, not only the digits typed.
  FConfirmed = FKeypad->DisplayFields();
  done(1);
}

// Every showing: the entry starts again at the right; the display keeps the caller's preset.
void TTimeEditor::showEvent(QShowEvent* Event) {
  TToolDialog::showEvent(Event);
  // A show event from the window system leaves the entry as it was; only a showing by the program
  // resets it.
  if (!Event->spontaneous()) {
    FKeypad->ResetEntryCursor();
  }
}

// The keyboard's digits press the digit keys. No key closes the window: Escape does not cancel it.
void TTimeEditor::keyPressEvent(QKeyEvent* Event) {
  const int key = Event->key();
  // The keypad modifier is masked out, so digits from the numeric keypad count, while a digit with
  // any other modifier goes on to the dialog.
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && (Event->modifiers() & ~Qt::KeypadModifier) == 0) {
    // Key_7 gives Digit0 + 7, the seventh digit enumerator after Digit0.
    const auto digit = static_cast<TEditorKey>(static_cast<int>(TEditorKey::Digit0) + key - Qt::Key_0);
    RunAction([this, digit] { PressKey(digit); });
    return;
  }
  if (key == Qt::Key_Escape) {
    return;
  }
  TToolDialog::keyPressEvent(Event);
}
