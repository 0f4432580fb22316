/*
 * The calculator's window builds its contents at the first showing: on the left a list view over a
 * model of the calculation's list, three row keys, the answer panel and OK; on the right a stacked
 * time page and seconds page. Buttons, keyboard keys and list clicks are routed to the
 * TCalculation member, which owns the list and the answer and reports each recomputation through
 * OnTotals, which redraws the answer labels. List clicks, keyboard keys, showing and closing run
 * inside RunAction. Showing may start the list afresh and closing through done trims a trailing
 * empty row, so the list otherwise carries over between showings.
 */
#include "calculator/CalculatorWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include <optional>

#include "assets/PanelPictures.h"
#include "calculator/CalcListModel.h"
#include "calculator/CalcListView.h"
#include "calculator/PageParts.h"
#include "calculator/SecondsPage.h"
#include "calculator/TimePage.h"
#include "core/ActionGuard.h"
#include "core/TimeText.h"
#include "platform/LocalClock.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/BindClick.h"
#include "widgets/Colours.h"
#include "widgets/FitText.h"
#include "widgets/FontFamilies.h"
#include "widgets/PictureButton.h"
#include "widgets/TouchButton.h"
#include "widgets/WindowPlace.h"

namespace {

// Aqua draws both answer labels.
const QColor kAqua(0x00, 0xFF, 0xFF);
// The time display reads blue while it feeds a new row; a row loaded by a list click reads white
// instead.
const QColor kNewRowBlue(0x00, 0x00, 0xFF);
// Caption colour of the page switch that leads to the page not shown.
const QColor kSwitchOn(0x00, 0x00, 0xFF);

// Design pixel sizes of the answer fonts, used to create the labels and handed to FitText again on
// every redraw.
constexpr int kAnswerPixels = 40;
constexpr int kAnswerSecondsPixels = 27;

// The calculator's key that a key of the keyboard presses: the digits, "+", "-" and "=" (or Enter).
std::optional<TCalculatorKey> KeyboardKey(const QKeyEvent& Event) {
  // Ctrl, Alt or Meta leaves the key to the dialog; keypad and Shift are masked out so numpad keys
  // and a shifted "+" still count.
  if ((Event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != 0) {
    return std::nullopt;
  }
  const int pressed = Event.key();
  // Digits map by offset from Digit0, which relies on the ten digit values following Digit0 in
  // order; Key_7 gives Digit0 + 7.
  if (pressed >= Qt::Key_0 && pressed <= Qt::Key_9) {
    return static_cast<TCalculatorKey>(static_cast<int>(TCalculatorKey::Digit0) + pressed - Qt::Key_0);
  }
  switch (pressed) {
    case Qt::Key_Plus:
      return TCalculatorKey::Plus;
    case Qt::Key_Minus:
      return TCalculatorKey::Minus;
    case Qt::Key_Equal:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return TCalculatorKey::Equals;
    default:
      return std::nullopt;
  }
}

}  // namespace

// FLocalClock starts at the system clock; SetLocalClock can replace it before or after the pages
// exist.
TCalculatorWindow::TCalculatorWindow(QWidget* Owner)
    : TToolDialog(Owner, TToolBorderIcons::CloseBox, kClientSize), FLocalClock(&SystemLocalClock()) {
  setWindowTitle(QStringLiteral("時間電卓"));
  // Every recomputation redraws the answer; ShowTotals returns early until the labels exist.
  FCalc.OnTotals = [this] { ShowTotals(); };
  // A missing settings key takes zero for that coordinate.
  PlaceFromSettings(this, "FormDentLeft", "FormDentTop", kClientSize, TMissingKey::TakesZero);
}

void TCalculatorWindow::CreateContents() {
  FGroundPanel = new QWidget(this);
  FGroundPanel->setGeometry(QRect(QPoint(0, 0), kClientSize));
  SetBackground(FGroundPanel, kDarkGround);

  // Both sides must exist before the steps below: ShowPage needs the pages and ShowTotals the
  // answer labels.
  CreateListSide();
  CreatePages();
  // No tab strip: the page area is the pages alone.
  FPages->setFixedHeight(FPages->height() - 22);
  // Starts on the time page and paints both switch captions.
  ShowPage(false);
  // Writes the answer the calculation already holds, since recomputations before the labels
  // existed drew nothing.
  ShowTotals();
}

// The view and its model go before the list they show, which is a member.
TCalculatorWindow::~TCalculatorWindow() {
  delete FListView;
  delete FModel;
}

void TCalculatorWindow::CreateListSide() {
  // The model is built over the calculation's own list; the destructor deletes it before FCalc is
  // destroyed.
  FModel = new TCalcListModel(FCalc.List(), this);
  FListView = new TCalcListView(FGroundPanel);
  FListView->setGeometry(10, 8, 496, 434);
  FListView->SetListModel(FModel);
  FListView->setAccessibleName(QStringLiteral("Calculation list"));
  // Selecting a line only moves the list's current row; signs and times change only through cell
  // clicks.
  FListView->OnLineSelected = [this](int line) { RunAction([&] { FCalc.List().MoveTo(line); }); };
  FListView->OnCellClick = [this](int line, TCalcColumn column) {
    RunAction([&] { ListCellClicked(line, column); });
  };

  // Read once so every row key's picture is drawn for the screen's pixel ratio.
  const qreal dpr = devicePixelRatioF();
  const auto rowKey = [&](TKeyGlyph glyph, const QRect& place, const QString& name,
                          void (TCalculatorWindow::*handler)()) {
    auto* key = new TPictureButton(FGroundPanel);
    key->setGeometry(place);
    key->SetButtonStyle(TButtonStyle::bsNone);
    key->SetDrawCaption(false);
    key->SetFocusStyle(TFocusStyle::bfsNone);
    key->SetColorChange(false);
    key->SetColor(kDarkGround);
    key->SetPictureMaker(KeyPictureMaker(glyph, place.size(), dpr));
    key->setAccessibleName(name);
    key->setToolTip(name);
    BindClick(key, this, handler);
    return key;
  };
  // The three picture keys below the list: clear list, delete row, add row, each bound to a
  // handler without arguments.
  FClearListKey = rowKey(TKeyGlyph::ClearList, QRect(225, 447, 84, 52), QStringLiteral("クリア"),
                         &TCalculatorWindow::ClearListClick);
  FDeleteRowKey = rowKey(TKeyGlyph::DeleteRow, QRect(337, 447, 84, 52), QStringLiteral("行削除"),
                         &TCalculatorWindow::DeleteRowClick);
  FAddRowKey = rowKey(TKeyGlyph::AddRow, QRect(423, 447, 84, 52), QStringLiteral("行追加"),
                      &TCalculatorWindow::AddRowClick);

  FAnswerPanel = new QWidget(FGroundPanel);
  FAnswerPanel->setGeometry(120, 502, 385, 50);
  SetBackground(FAnswerPanel, Qt::black);
  FAnswerTitle = NewCalcText(FAnswerPanel, QStringLiteral("ANS"), PixelFont(kSansFamily, 21, true), Qt::white,
                             QRect(7, 13, 48, 24), Qt::AlignLeft | Qt::AlignVCenter);
  // The answer may grow past the design's box (three hour digits, a sign): it starts right of "ANS" and
  // its font gives way rather than cutting digits off.
  FAnswerLabel = NewCalcText(FAnswerPanel, QStringLiteral("00:00:00"), PixelFont(kSerifFamily, kAnswerPixels),
                             kAqua, QRect(56, 5, 164, 40), Qt::AlignRight | Qt::AlignVCenter);
  // The seconds label sits right of the time label and is fitted separately.
  FAnswerSecondsLabel =
      NewCalcText(FAnswerPanel, QStringLiteral("(0 sec)"), PixelFont(kSerifFamily, kAnswerSecondsPixels),
                  kAqua, QRect(220, 11, 160, 36), Qt::AlignRight | Qt::AlignVCenter);

  FOkKey = NewCalcKey(FGroundPanel, QStringLiteral("OK"), 16, QRect(964, 496, 137, 58));
  // OK goes through done(1), so it trims like any other close.
  BindClick(FOkKey, this, &TCalculatorWindow::OkKeyClick);
}

void TCalculatorWindow::CreatePages() {
  // The time page is added first and the seconds page second; ShowPage selects by widget.
  FPages = new QStackedWidget(FGroundPanel);
  FPages->setGeometry(512, 9, 597, 502);
  FTimePage = new TTimePage(FPages);
  FSecondsPage = new TSecondsPage(FPages);
  FPages->addWidget(FTimePage);
  FPages->addWidget(FSecondsPage);
  BindTimePage();
  BindSecondsPage();
}

void TCalculatorWindow::BindTimePage() {
  TTimeKeypad* keypad = FTimePage->Keypad();
  // The keypad's NOW key reads this clock.
  keypad->SetLocalClock(*FLocalClock);
  // Each keypad change writes the display into the current row and recomputes, so the answer
  // follows typing digit by digit.
  keypad->OnEntryChanged = [this] { FCalc.SetCurrentRowTime(FTimePage->Keypad()->DisplayText()); };
  // The keypad's two hidden keys clear the list and switch to the seconds page.
  keypad->OnClearList = [this] { ClearListClick(); };
  keypad->OnSecondsPage = [this] { ShowSecondsPage(); };
  BindClick(FTimePage->PlusKey(), this, &TCalculatorWindow::TimePlusClick);
  BindClick(FTimePage->MinusKey(), this, &TCalculatorWindow::TimeMinusClick);
  BindClick(FTimePage->EqualsKey(), this, &TCalculatorWindow::TimeEqualsClick);
  BindClick(FTimePage->SecondsPageSwitch(), this, &TCalculatorWindow::ShowSecondsPage);
}

void TCalculatorWindow::BindSecondsPage() {
  // The seconds page reports its converted hh:mm:ss text, so the current row is given a time, not
  // raw seconds.
  FSecondsPage->OnEntryChanged = [this] { FCalc.SetCurrentRowTime(FSecondsPage->DisplayText()); };
  BindClick(FSecondsPage->EqualsKey(), this, &TCalculatorWindow::SecondsEqualsClick);
  BindClick(FSecondsPage->PlusKey(), this, &TCalculatorWindow::SecondsPlusClick);
  BindClick(FSecondsPage->MinusKey(), this, &TCalculatorWindow::SecondsMinusClick);
  BindClick(FSecondsPage->TimePageSwitch(), this, &TCalculatorWindow::ShowTimePage);
}

TCalculatorAnswer TCalculatorWindow::Calculate() {
  // exec blocks until done; the answer is read afterwards, so the close box and Escape also return
  // the last totals.
  exec();
  return Answer();
}

TCalculatorAnswer TCalculatorWindow::Answer() const {
  return {FCalc.AnswerText(), FCalc.TotalMs()};
}

TTouchButton* TCalculatorWindow::KeyFor(TCalculatorKey Key) const {
  // The shown page is read on every call, so keys follow page switches; PressKey guards the time
  // before the pages exist.
  const bool timePage = !SecondsPageShown();
  TTimeKeypad* keypad = FTimePage->Keypad();
  switch (Key) {
    case TCalculatorKey::Plus:
      return timePage ? FTimePage->PlusKey() : FSecondsPage->PlusKey();
    case TCalculatorKey::Minus:
      return timePage ? FTimePage->MinusKey() : FSecondsPage->MinusKey();
    case TCalculatorKey::Equals:
      return timePage ? FTimePage->EqualsKey() : FSecondsPage->EqualsKey();
    case TCalculatorKey::Clear:
      return timePage ? keypad->ClearKey() : FSecondsPage->ClearKey();
    case TCalculatorKey::Now:
      // The seconds page has no NOW key: null, which PressKey ignores.
      return timePage ? keypad->NowKey() : nullptr;
    case TCalculatorKey::ClearList:
      // The hidden keys live on the time page's keypad and are returned whichever page is shown.
      return keypad->ClearListKey();
    case TCalculatorKey::SecondsPage:
      return keypad->SecondsPageKey();
    case TCalculatorKey::Ok:
      return FOkKey;
    default: {
      // Every other value is taken as a digit by its offset from Digit0; Digit3 gives 3.
      const int digit = static_cast<int>(Key) - static_cast<int>(TCalculatorKey::Digit0);
      return timePage ? keypad->DigitKey(digit) : FSecondsPage->DigitKey(digit);
    }
  }
}

void TCalculatorWindow::PressKey(TCalculatorKey Key) {
  if (FPages == nullptr) {
    return;  // not shown yet: no key to press
  }
  TTouchButton* key = KeyFor(Key);
  // The hidden keys are reached only this way, and work enabled or not.
  const bool hidden = Key == TCalculatorKey::ClearList || Key == TCalculatorKey::SecondsPage;
  // Other keys are pressed only while enabled; Click goes through the key, so a pressed key takes
  // the same binding as a touch.
  if (key != nullptr && (hidden || key->isEnabled())) {
    key->Click();
  }
}

void TCalculatorWindow::SetLocalClock(const TLocalClock& Clock) {
  // Only the pointer is kept: the clock must outlive the window or be replaced first.
  FLocalClock = &Clock;
  // Before the pages exist the clock is only remembered; BindTimePage hands it to the keypad.
  if (FTimePage != nullptr) {
    FTimePage->Keypad()->SetLocalClock(Clock);
  }
}

void TCalculatorWindow::StartOnOpening() {
  // Only a list started afresh resets the display and returns to the time page; otherwise the page
  // and display of the last showing stay.
  if (FCalc.StartOnOpening()) {
    ResetTimeDisplay();
    ShowPage(false);
  }
}

void TCalculatorWindow::done(int Result) {
  // Only a visible window trims, so done on a hidden window leaves the list as it is.
  if (isVisible()) {
    // Closing always goes ahead; a trailing row of 00:00:00 goes.
    RunAction([this] { FCalc.TrimOnClosing(); });
  }
  TToolDialog::done(Result);
}

void TCalculatorWindow::showEvent(QShowEvent* Event) {
  TToolDialog::showEvent(Event);
  // Spontaneous show events come from the window system, such as restoring a minimized window;
  // only a show by the program runs the start.
  if (!Event->spontaneous()) {
    RunAction([this] { StartOnOpening(); });
  }
}

// The keyboard works the page shown, through the keys the hot keys press.
void TCalculatorWindow::keyPressEvent(QKeyEvent* Event) {
  // A recognised key is consumed even when the key it presses is disabled; anything else goes to
  // the dialog, so Escape still closes.
  if (const std::optional<TCalculatorKey> key = KeyboardKey(*Event)) {
    RunAction([this, key] { PressKey(*key); });
  } else {
    TToolDialog::keyPressEvent(Event);
  }
}

bool TCalculatorWindow::SecondsPageShown() const {
  // False before the pages exist.
  return FPages != nullptr && FPages->currentWidget() == FSecondsPage;
}

QString TCalculatorWindow::TimeDisplayText() const {
  return FTimePage == nullptr ? QString() : FTimePage->Keypad()->DisplayText();
}

QColor TCalculatorWindow::TimeDisplayColour() const {
  return FTimePage == nullptr ? QColor() : FTimePage->Keypad()->DisplayColour();
}

QString TCalculatorWindow::TypedSecondsText() const {
  return FSecondsPage == nullptr ? QString() : FSecondsPage->TypedText();
}

QString TCalculatorWindow::SecondsDisplayText() const {
  return FSecondsPage == nullptr ? QString() : FSecondsPage->DisplayText();
}

void TCalculatorWindow::ResetTimeDisplay() {
  FTimePage->Keypad()->ResetEntryCursor();
  FTimePage->Keypad()->PresetTime(0, 0, 0, kNewRowBlue);
}

// The switch on the page shown reads in white, the other in blue.
void TCalculatorWindow::ShowPage(bool SecondsPage) {
  // The cast gives both branches one type, since the two page classes differ.
  FPages->setCurrentWidget(SecondsPage ? static_cast<QWidget*>(FSecondsPage) : FTimePage);
  SetCaptionColour(FSecondsPage->TimePageSwitch(), SecondsPage ? QColor(Qt::white) : kSwitchOn);
  SetCaptionColour(FTimePage->SecondsPageSwitch(), SecondsPage ? kSwitchOn : QColor(Qt::white));
}

void TCalculatorWindow::ShowTotals() {
  if (FAnswerLabel == nullptr) {
    return;  // not shown yet: the answer is written when the controls are made
  }
  // Each redraw starts from the design size, not from the label's current font.
  FitText(FAnswerLabel, FCalc.AnswerText(), kAnswerPixels);
  FitText(FAnswerSecondsLabel, FCalc.AnswerSecondsText(), kAnswerSecondsPixels);
}

void TCalculatorWindow::TimePlusClick() {
  // The display is read before the reset, so the committed row holds what was typed and the new
  // pending row shows 00:00:00 in blue.
  FCalc.CommitAndAdd(FTimePage->Keypad()->DisplayText(), TCalcRowKind::Plus);
  ResetTimeDisplay();
}

void TCalculatorWindow::TimeMinusClick() {
  FCalc.CommitAndAdd(FTimePage->Keypad()->DisplayText(), TCalcRowKind::Minus);
  ResetTimeDisplay();
}

void TCalculatorWindow::TimeEqualsClick() {
  // "=" adds no row: the current row stays and keeps taking keypad changes.
  FCalc.CommitAndRecalc(FTimePage->Keypad()->DisplayText());
}

// The seconds page's "+" and "-" also clear its display, which writes 00:00:00 into the new row.
void TCalculatorWindow::SecondsPlusClick() {
  FCalc.CommitAndAdd(FSecondsPage->DisplayText(), TCalcRowKind::Plus);
  // The time page is reset too, so it shows the new row's 00:00:00 when switched to.
  ResetTimeDisplay();
  FSecondsPage->Clear();
}

void TCalculatorWindow::SecondsMinusClick() {
  FCalc.CommitAndAdd(FSecondsPage->DisplayText(), TCalcRowKind::Minus);
  ResetTimeDisplay();
  FSecondsPage->Clear();
}

void TCalculatorWindow::SecondsEqualsClick() {
  // Only recomputes: each change on the seconds page has already been written into the current row
  // through OnEntryChanged.
  FCalc.RecalcTotals();
}

void TCalculatorWindow::AddRowClick() {
  // Adds a plus row and shows the time page, whose display feeds it.
  FCalc.AppendCalcRow(TCalcRowKind::Plus);
  ResetTimeDisplay();
  ShowPage(false);
}

void TCalculatorWindow::DeleteRowClick() {
  // Only the list changes; neither display is reset.
  FCalc.DeleteRow();
}

void TCalculatorWindow::ClearListClick() {
  // After clearing, the display and page are set for the fresh start row.
  FCalc.ClearList();
  ResetTimeDisplay();
  ShowPage(false);
}

void TCalculatorWindow::ShowTimePage() {
  ShowPage(false);
}

void TCalculatorWindow::ShowSecondsPage() {
  ShowPage(true);
}

void TCalculatorWindow::OkKeyClick() {
  // Calculate returns the answer whatever the result.
  done(1);
}

// A time cell loads its row into the time display in white: the following keypad changes rewrite that
// row. The page shown stays.
void TCalculatorWindow::ListCellClicked(int Line, TCalcColumn Column) {
  // Only a time cell yields a time; sign and subtotal clicks have done their work inside
  // CellClick.
  if (const std::optional<QString> time = FCalc.CellClick(Line, Column)) {
    const THmsFields fields = ReadTimeText(*time);
    FTimePage->Keypad()->ResetEntryCursor();
    // White marks a row loaded from the list, against blue for a new row.
    FTimePage->Keypad()->PresetTime(fields.Hours, fields.Minutes, fields.Seconds, Qt::white);
  }
}
