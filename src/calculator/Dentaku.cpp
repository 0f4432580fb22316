/*
 * Builds the time calculator's window at its first showing: a list view over a model of the
 * TCalculation list, three row keys, the answer panel and OK on the left, and a stacked time page
 * and seconds page on the right. Handlers take a sender and are bound to the keys with BindClick;
 * showing runs FormShow and closing through done runs FormCloseQuery, both inside RunAction. The
 * seconds page's digits are handled here: each digit extends the typed text, the text is shown as
 * a time in the page's three fields, and those fields are written into the current row. Recomputed
 * totals return through OnTotals into the answer labels.
 */
#include "calculator/Dentaku.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include "assets/PanelPictures.h"
#include "calculator/CalcListModel.h"
#include "calculator/CalcListView.h"
#include "calculator/PageParts.h"
#include "calculator/SecondsEntry.h"
#include "calculator/SecondsPage.h"
#include "calculator/TimePage.h"
#include "core/ActionGuard.h"
#include "core/TimeText.h"
#include "widgets/WindowPlace.h"
#include "timeentry/TimeKeypad.h"
#include "widgets/BindClick.h"
#include "widgets/FitText.h"
#include "widgets/PictBtn.h"
#include "widgets/TouchButton.h"

TFrmdentaku* Frmdentaku = nullptr;

namespace {

// Fills the window and the row keys' backgrounds, so the picture keys sit flush on the panel.
const QColor kGround(0x14, 0x17, 0x1B);
const QColor kAqua(0x00, 0xFF, 0xFF);
// The time display reads blue while it feeds a new row; a row loaded by a list click reads white.
const QColor kNewRowBlue(0x00, 0x00, 0xFF);
const QColor kSwitchOn(0x00, 0x00, 0xFF);

// Pixel sizes keep the fonts at the design's size, independent of point scaling; a family that is
// missing falls back through Qt's font matching.
QFont Font(const char16_t* Family, int Pixels, bool Bold = false) {
  QFont font(QString::fromUtf16(Family));
  font.setPixelSize(Pixels);
  font.setBold(Bold);
  return font;
}

constexpr int kAnswerPixels = 40;
constexpr int kAnswerSecondsPixels = 27;

}  // namespace

// A fixed tool window with the close box alone.
TFrmdentaku::TFrmdentaku(QWidget* Owner) : TToolDialog(Owner, TToolBorderIcons::CloseBox, kClientSize) {
  // The window title is fixed.
  setWindowTitle(QStringLiteral("時間電卓"));
  // Every recomputation redraws the answer; ShowTotals returns early until the labels exist.
  FCalc.OnTotals = [this] { ShowTotals(); };
}

void TFrmdentaku::CreateContents() {
  MMPanel1 = new QWidget(this);
  MMPanel1->setGeometry(QRect(QPoint(0, 0), kClientSize));
  // Auto-fill paints the whole client area with the palette's Window colour, set to kGround below.
  MMPanel1->setAutoFillBackground(true);
  QPalette palette = MMPanel1->palette();
  palette.setColor(QPalette::Window, kGround);
  MMPanel1->setPalette(palette);

  // Both sides must exist before the steps below: ShowPage needs the pages and ShowTotals the
  // answer labels.
  CreateListSide();
  CreatePages();
  // No tab strip: the page area is the pages alone.
  cxPageControl1->setFixedHeight(cxPageControl1->height() - 22);
  // Index 0 is the time page, by the addWidget order in CreatePages.
  ShowPage(0);
  // Writes the answer the calculation already holds, since recomputations before the labels
  // existed drew nothing.
  ShowTotals();
}

// The view and its model go before the list they show, which is a member.
TFrmdentaku::~TFrmdentaku() {
  delete EventTmGrid;
  delete FModel;
}

void TFrmdentaku::CreateListSide() {
  // The model is built over the calculation's own list; the destructor deletes it before FCalc is
  // destroyed.
  FModel = new TCalcListModel(FCalc.List(), this);
  EventTmGrid = new TCalcListView(MMPanel1);
  EventTmGrid->setGeometry(10, 8, 496, 434);
  EventTmGrid->SetListModel(FModel);
  EventTmGrid->setAccessibleName(QStringLiteral("Calculation list"));
  // Selecting a line only moves the list's current row; signs and times change only through cell
  // clicks.
  EventTmGrid->OnLineSelected = [this](int line) { RunAction([&] { FCalc.List().MoveTo(line); }); };
  EventTmGrid->OnCellClick = [this](int line, TCalcColumn column) {
    RunAction([&] { cxGrid4DLibCellClick(line, column); });
  };

  // Read once so every row key's picture is drawn for the screen's pixel ratio.
  const qreal dpr = devicePixelRatioF();
  const auto rowKey = [&](TKeyGlyph glyph, const QRect& place, const QString& name,
                          void (TFrmdentaku::*handler)(QObject*)) {
    auto* key = new TPictureButton(MMPanel1);
    key->setGeometry(place);
    key->SetButtonStyle(TButtonStyle::bsNone);
    key->SetDrawCaption(false);
    key->SetFocusStyle(TFocusStyle::bfsNone);
    key->SetColorChange(false);
    key->SetColor(kGround);
    key->SetPictureMaker(KeyPictureMaker(glyph, place.size(), dpr));
    key->setAccessibleName(name);
    key->setToolTip(name);
    BindClick(key, this, handler);
    return key;
  };
  // The three picture keys below the list: clear list, delete row, add row.
  DeleteListBtn = rowKey(TKeyGlyph::ClearList, QRect(225, 447, 84, 52), QStringLiteral("クリア"),
                         &TFrmdentaku::DeleteListBtnClick);
  SigDelBtn = rowKey(TKeyGlyph::DeleteRow, QRect(337, 447, 84, 52), QStringLiteral("行削除"),
                     &TFrmdentaku::SigDelBtnClick);
  SigAddBtn = rowKey(TKeyGlyph::AddRow, QRect(423, 447, 84, 52), QStringLiteral("行追加"),
                     &TFrmdentaku::SigAddBtnClick);

  AnsPanel = new QWidget(MMPanel1);
  AnsPanel->setGeometry(120, 502, 385, 50);
  AnsPanel->setAutoFillBackground(true);
  QPalette black = AnsPanel->palette();
  black.setColor(QPalette::Window, Qt::black);
  AnsPanel->setPalette(black);
  AnsTitleLbl = NewCalcText(AnsPanel, QStringLiteral("ANS"), Font(u"Arial", 21, true), Qt::white,
                            QRect(7, 13, 48, 24), Qt::AlignLeft | Qt::AlignVCenter);
  // The answer may grow past the design's box (three hour digits, a sign): it starts right of "ANS" and
  // its font gives way rather than cutting digits off.
  AnsLabel = NewCalcText(AnsPanel, QStringLiteral("00:00:00"), Font(u"Times New Roman", kAnswerPixels), kAqua,
                         QRect(56, 5, 164, 40), Qt::AlignRight | Qt::AlignVCenter);
  // The seconds label sits right of the time label and is fitted separately.
  AnsSecLbl = NewCalcText(AnsPanel, QStringLiteral("(0 sec)"), Font(u"Times New Roman", kAnswerSecondsPixels),
                          kAqua, QRect(220, 11, 160, 36), Qt::AlignRight | Qt::AlignVCenter);

  // OK goes through done(1), so it trims like any other close.
  OK_Btn = NewCalcKey(MMPanel1, QStringLiteral("OK"), 16, QRect(964, 496, 137, 58));
  BindClick(OK_Btn, this, &TFrmdentaku::OK_BtnClick);
}

void TFrmdentaku::CreatePages() {
  cxPageControl1 = new QStackedWidget(MMPanel1);
  cxPageControl1->setGeometry(512, 9, 597, 502);
  // cxTabSheet1 is the time page (index 0) and cxTabSheet2 the seconds page (index 1); ShowPage
  // and PageIndex rely on this order.
  cxTabSheet1 = new TTimePage(cxPageControl1);
  cxTabSheet2 = new TSecondsPage(cxPageControl1);
  cxPageControl1->addWidget(cxTabSheet1);
  cxPageControl1->addWidget(cxTabSheet2);
  BindTimePage();
  BindSecondsPage();
}

void TFrmdentaku::BindTimePage() {
  TTimeKeypad* keypad = cxTabSheet1->Keypad;
  // Each keypad change reads the three LED labels back and writes them into the current row, which
  // recomputes.
  keypad->OnEntryChanged = [this] { FCalc.SetCurrentRowTime(TimeDisplayText()); };
  // The keypad's hidden keys reuse the click handlers, passing the key as sender.
  keypad->OnClearList = [this] { DeleteListBtnClick(cxTabSheet1->Keypad->IB10); };
  keypad->OnSecondsPage = [this] { NrKirikaeBtn2Click(cxTabSheet1->Keypad->IB11); };
  BindClick(cxTabSheet1->PlusAddBtn, this, &TFrmdentaku::PlusAddBtnClick);
  BindClick(cxTabSheet1->MinusAddBtn, this, &TFrmdentaku::MinusAddBtnClick);
  BindClick(cxTabSheet1->EqlEndBtn, this, &TFrmdentaku::EqlEndBtnClick);
  BindClick(cxTabSheet1->NrKirikaeBtn2, this, &TFrmdentaku::NrKirikaeBtn2Click);
}

void TFrmdentaku::BindSecondsPage() {
  // All ten digit keys share NB0Click, which tells them apart by the sender's Tag.
  for (int digit = 0; digit < 10; ++digit) {
    BindClick(cxTabSheet2->DigitKey(digit), this, &TFrmdentaku::NB0Click);
  }
  BindClick(cxTabSheet2->NBCLR, this, &TFrmdentaku::NBCLRClick);
  BindClick(cxTabSheet2->NBEql, this, &TFrmdentaku::NBEqlClick);
  BindClick(cxTabSheet2->NbPlus, this, &TFrmdentaku::NbPlusClick);
  BindClick(cxTabSheet2->NBMns, this, &TFrmdentaku::NBMnsClick);
  BindClick(cxTabSheet2->NrKirikaeBtn1, this, &TFrmdentaku::NrKirikaeBtn1Click);
}

void TFrmdentaku::FormCreate() {
  // A missing settings key takes zero for that coordinate.
  PlaceFromSettings(this, "FormDentLeft", "FormDentTop", kClientSize, TMissingKey::TakesZero);
}

void TFrmdentaku::FormShow() {
  // Only a list started afresh resets the display and returns to the time page; otherwise the page
  // and display of the last showing stay.
  if (FCalc.StartOnOpening()) {
    ResetTimeDisplay();
    ShowPage(0);
  }
}

void TFrmdentaku::FormCloseQuery() {
  FCalc.TrimOnClosing();
}

void TFrmdentaku::done(int Result) {
  // Only a visible window trims, so done on a hidden window leaves the list as it is.
  if (isVisible()) {
    RunAction([this] { FormCloseQuery(); });
  }
  TToolDialog::done(Result);
}

void TFrmdentaku::showEvent(QShowEvent* Event) {
  TToolDialog::showEvent(Event);
  // Spontaneous show events come from the window system, such as restoring a minimized window;
  // only a show by the program runs FormShow.
  if (!Event->spontaneous()) {
    RunAction([this] { FormShow(); });
  }
}

// The keyboard works the page shown: its digits press the digit keys, "+", "-" and "=" (or Enter) the
// keys of the same caption.
void TFrmdentaku::keyPressEvent(QKeyEvent* Event) {
  // Ctrl, Alt or Meta leaves the key to the dialog; keypad and Shift are masked out so numpad keys
  // and a shifted "+" still count.
  if ((Event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != 0) {
    TToolDialog::keyPressEvent(Event);
    return;
  }
  // Keys follow the page shown: index 0 is the time page.
  const bool timePage = PageIndex() == 0;
  TTouchButton* key = nullptr;
  const int pressed = Event->key();
  if (pressed >= Qt::Key_0 && pressed <= Qt::Key_9) {
    key = timePage ? cxTabSheet1->Keypad->DigitKey(pressed - Qt::Key_0)
                   : cxTabSheet2->DigitKey(pressed - Qt::Key_0);
  } else if (pressed == Qt::Key_Plus) {
    key = timePage ? cxTabSheet1->PlusAddBtn : cxTabSheet2->NbPlus;
  } else if (pressed == Qt::Key_Minus) {
    key = timePage ? cxTabSheet1->MinusAddBtn : cxTabSheet2->NBMns;
  } else if (pressed == Qt::Key_Equal || pressed == Qt::Key_Return || pressed == Qt::Key_Enter) {
    key = timePage ? cxTabSheet1->EqlEndBtn : cxTabSheet2->NBEql;
  }
  // Unrecognised keys go to the dialog, so Escape still closes; a recognised key whose button is
  // disabled is swallowed.
  if (key == nullptr) {
    TToolDialog::keyPressEvent(Event);
  } else if (key->isEnabled()) {
    RunAction([key] { key->Click(); });
  }
}

int TFrmdentaku::PageIndex() const {
  // 0 before the pages exist, which reads as the time page.
  return cxPageControl1 == nullptr ? 0 : cxPageControl1->currentIndex();
}

QString TFrmdentaku::TimeDisplayText() const {
  const TTimeKeypad* keypad = cxTabSheet1->Keypad;
  // Rebuilt from the three LED labels on each call, so it matches what is shown: 01, 30 and 00
  // give "01:30:00".
  return keypad->HrLed->text() + QLatin1Char(':') + keypad->MinLed->text() + QLatin1Char(':') +
         keypad->SecLed->text();
}

QString TFrmdentaku::SecondsDisplayText() const {
  return cxTabSheet2->JFHr->text() + QLatin1Char(':') + cxTabSheet2->JFMn->text() + QLatin1Char(':') +
         cxTabSheet2->JFSc->text();
}

void TFrmdentaku::ResetTimeDisplay() {
  cxTabSheet1->Keypad->ResetEntryCursor();
  cxTabSheet1->Keypad->PresetTime(0, 0, 0, kNewRowBlue);
}

// The switch on the page shown reads in white, the other in blue.
void TFrmdentaku::ShowPage(int Index) {
  cxPageControl1->setCurrentIndex(Index);
  SetCaptionColour(cxTabSheet2->NrKirikaeBtn1, Index == 1 ? QColor(Qt::white) : kSwitchOn);
  SetCaptionColour(cxTabSheet1->NrKirikaeBtn2, Index == 1 ? kSwitchOn : QColor(Qt::white));
}

void TFrmdentaku::ShowTotals() {
  if (AnsLabel == nullptr) {
    return;  // not shown yet: the answer is written when the controls are made
  }
  FitText(AnsLabel, FCalc.AnswerText(), kAnswerPixels);
  FitText(AnsSecLbl, FCalc.AnswerSecondsText(), kAnswerSecondsPixels);
}

void TFrmdentaku::PlusAddBtnClick(QObject* /*Sender*/) {
  // The display is read before the reset, so the committed row holds what was typed and the new
  // pending row shows 00:00:00 in blue.
  FCalc.CommitAndAdd(TimeDisplayText(), TCalcRowKind::Plus);
  ResetTimeDisplay();
}

void TFrmdentaku::MinusAddBtnClick(QObject* /*Sender*/) {
  FCalc.CommitAndAdd(TimeDisplayText(), TCalcRowKind::Minus);
  ResetTimeDisplay();
}

void TFrmdentaku::EqlEndBtnClick(QObject* /*Sender*/) {
  // "=" adds no row: the current row stays and keeps taking keypad changes.
  FCalc.CommitAndRecalc(TimeDisplayText());
}

void TFrmdentaku::NbPlusClick(QObject* /*Sender*/) {
  // Commits the seconds page's hh:mm:ss, resets the time page for the new row, then clears the
  // seconds page, which writes 00:00:00 into that row.
  FCalc.CommitAndAdd(SecondsDisplayText(), TCalcRowKind::Plus);
  ResetTimeDisplay();
  NBCLRClick(cxTabSheet2->NBCLR);
}

void TFrmdentaku::NBMnsClick(QObject* /*Sender*/) {
  FCalc.CommitAndAdd(SecondsDisplayText(), TCalcRowKind::Minus);
  ResetTimeDisplay();
  NBCLRClick(cxTabSheet2->NBCLR);
}

void TFrmdentaku::NBEqlClick(QObject* /*Sender*/) {
  // Only recomputes: each digit has already written the current row.
  FCalc.RecalcTotals();
}

void TFrmdentaku::NB0Click(QObject* Sender) {
  // A sender that is not a touch button, null included, types nothing.
  const auto* key = dynamic_cast<const TTouchButton*>(Sender);
  if (key == nullptr) {
    return;
  }
  // The digit comes from the key's Tag; on a full entry nothing changes.
  const std::optional<QString> typed = TypeSecondsDigit(cxTabSheet2->NBStringLbl->text(), key->Tag());
  if (!typed) {
    return;  // five digits are the most
  }
  // Order matters: typed text, then the three fields from it, then the row from those fields, so
  // the row matches what the page shows.
  cxTabSheet2->NBStringLbl->setText(*typed);
  ShowSecondsAsTime(typed->toLongLong());
  FCalc.SetCurrentRowTime(SecondsDisplayText());
}

void TFrmdentaku::NBCLRClick(QObject* /*Sender*/) {
  // Writes 00:00:00 into the row directly rather than reading the fields back.
  cxTabSheet2->NBStringLbl->setText(QStringLiteral("0"));
  ShowSecondsAsTime(0);
  FCalc.SetCurrentRowTime(QStringLiteral("00:00:00"));
}

void TFrmdentaku::ShowSecondsAsTime(int64_t Seconds) {
  const TSecondsAsTime time = SecondsAsTime(Seconds);
  cxTabSheet2->JFHr->setText(time.Hours);
  cxTabSheet2->JFMn->setText(time.Minutes);
  cxTabSheet2->JFSc->setText(time.Seconds);
}

void TFrmdentaku::SigAddBtnClick(QObject* /*Sender*/) {
  FCalc.AppendCalcRow(TCalcRowKind::Plus);
  // Adds a plus row and shows the time page, whose display feeds it.
  ResetTimeDisplay();
  ShowPage(0);
}

void TFrmdentaku::SigDelBtnClick(QObject* /*Sender*/) {
  // Only the list changes; neither display is reset.
  FCalc.DeleteRow();
}

void TFrmdentaku::DeleteListBtnClick(QObject* /*Sender*/) {
  // After clearing, the display and page are set for the fresh start row.
  FCalc.ClearList();
  ResetTimeDisplay();
  ShowPage(0);
}

void TFrmdentaku::NrKirikaeBtn1Click(QObject* /*Sender*/) {
  // The seconds page's switch leads back to the time page; the time page's switch leads on to the
  // seconds page.
  ShowPage(0);
}

void TFrmdentaku::NrKirikaeBtn2Click(QObject* /*Sender*/) {
  ShowPage(1);
}

void TFrmdentaku::OK_BtnClick(QObject* /*Sender*/) {
  // The answer is read from the calculation afterwards, whatever the result.
  done(1);
}

// A time cell loads its row into the time display in white: the following keypad changes rewrite that
// row. The page shown stays.
void TFrmdentaku::cxGrid4DLibCellClick(int Line, TCalcColumn Column) {
  // Only a time cell yields a time; sign and subtotal clicks have done their work inside
  // CellClick.
  if (const std::optional<QString> time = FCalc.CellClick(Line, Column)) {
    const THmsFields fields = ReadTimeText(*time);
    cxTabSheet1->Keypad->ResetEntryCursor();
    // White marks a row loaded from the list, against blue for a new row.
    cxTabSheet1->Keypad->PresetTime(fields.Hours, fields.Minutes, fields.Seconds, Qt::white);
  }
}
