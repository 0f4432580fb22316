#include "timeentry/TimeKeypad.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/ActionGuard.h"
#include "platform/LocalClock.h"
#include "widgets/BindClick.h"
#include "widgets/Lamp.h"
#include "widgets/TextColour.h"
#include "widgets/TimeSpinner.h"
#include "widgets/TouchButton.h"

namespace {

constexpr QSize kDigitKeySize{65, 65};
constexpr QSize kStepKeySize{81, 45};
constexpr QColor kDesignColour{0x0C, 0x53, 0xFA};
constexpr QColor kLampColour{0x00, 0x40, 0x80};
constexpr int kDigitPixels = 32;  // captions of the digit keys, "<", ">" and "C"
constexpr int kWordPixels = 16;   // captions of the step keys and "NOW"

// A field of the seven-segment display: the unlit segments of every position show faintly behind the
// lit ones, as on a real display.
class TSegmentField final : public QLabel {
 public:
  TSegmentField(const QString& Text, const QString& Ghost, const QFont& Font, QWidget* Parent)
      : QLabel(Text, Parent), FGhost(Ghost) {
    setFont(Font);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

 protected:
  void paintEvent(QPaintEvent* Event) override {
    {
      QPainter painter(this);
      QColor ghost = palette().color(QPalette::WindowText);
      ghost.setAlphaF(0.10f);
      painter.setPen(ghost);
      painter.setFont(font());
      painter.drawText(rect(), static_cast<int>(alignment()), FGhost);
    }
    QLabel::paintEvent(Event);
  }

 private:
  QString FGhost;
};

// The largest seven-segment size at which "88:88:88" fits the display's width with room at the sides.
QFont SegmentFont(int Width) {
  QFont font(QStringLiteral("7barP"));
  // The width grows in step with the size: measured once at the largest size, the size that fits is
  // close below the one scaled down from it. Each size measured loads the font anew, so only the last
  // few sizes are tried.
  const QString widest = QStringLiteral("88:88:88");
  font.setPixelSize(60);
  const qreal atLargest = QFontMetricsF(font).horizontalAdvance(widest);
  int pixels =
      atLargest <= Width - 24 ? 60 : std::clamp(static_cast<int>(60 * (Width - 24) / atLargest) + 2, 13, 60);
  for (; pixels > 12; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetricsF(font).horizontalAdvance(widest) <= Width - 24) {
      break;
    }
  }
  return font;
}

int FieldNumber(const QLabel* Field) {
  return Field->text().toInt();
}

}  // namespace

TKeypadLayout EditorKeypadLayout() {
  return {
      QRect(8, 8, 291, 76),
      QRect(12, 143, 285, 171),
      {QPoint(25, 315), QPoint(23, 95), QPoint(115, 315), QPoint(116, 95), QPoint(202, 315), QPoint(206, 95)},
      {QPoint(306, 266), QPoint(306, 194), QPoint(378, 194), QPoint(450, 194), QPoint(306, 122),
       QPoint(378, 122), QPoint(450, 122), QPoint(306, 50), QPoint(378, 50), QPoint(450, 50),
       QPoint(378, 265), QPoint(450, 265)},
      QPoint(522, 49),
      QPoint(523, 121)};
}

TKeypadLayout CalculatorKeypadLayout() {
  return {
      QRect(7, 8, 291, 76),
      QRect(7, 143, 285, 171),
      {QPoint(19, 320), QPoint(19, 93), QPoint(107, 320), QPoint(107, 93), QPoint(194, 320), QPoint(194, 93)},
      {QPoint(294, 303), QPoint(294, 231), QPoint(366, 231), QPoint(438, 231), QPoint(294, 159),
       QPoint(366, 159), QPoint(438, 159), QPoint(294, 87), QPoint(366, 87), QPoint(438, 87),
       QPoint(366, 302), QPoint(438, 302)},
      QPoint(510, 86),
      QPoint(510, 158)};
}

TTimeKeypad::TTimeKeypad(TKeypadFlavour Flavour, const TKeypadLayout& Layout, QWidget* Parent)
    : QWidget(Parent), FFlavour(Flavour), FLocalClock(&SystemLocalClock()) {
  CreateDisplay(Layout.Display);

  TimeSpinner = new TTimeSpinner(this);
  TimeSpinner->setGeometry(Layout.Spinner);
  TimeSpinner->OnSelectedValueChanged = [this](QObject*, int column, int, double value, TSpinnerRangeType) {
    RunAction([&] { TimeSpinnerSelectedValueChanged(column, value); });
  };

  const auto newKey = [this](const QString& caption, int pixels, QPoint place, QSize size,
                             void (TTimeKeypad::*handler)(QObject*)) {
    auto* key = new TTouchButton(caption, pixels, this);
    key->setGeometry(QRect(place, size));
    BindClick(key, this, handler);
    return key;
  };
  static const char* const kStepCaptions[] = {"+5H", "-5H", "+10M", "-10M", "+10S", "-10S"};
  void (TTimeKeypad::*const stepHandlers[])(QObject*) = {
      &TTimeKeypad::SpnAddBtn1Click, &TTimeKeypad::SpnAddBtn2Click, &TTimeKeypad::SpnAddBtn3Click,
      &TTimeKeypad::SpnAddBtn4Click, &TTimeKeypad::SpnAddBtn5Click, &TTimeKeypad::SpnAddBtn6Click};
  TTouchButton** stepKeys[] = {&SpnAddBtn1, &SpnAddBtn2, &SpnAddBtn3, &SpnAddBtn4, &SpnAddBtn5, &SpnAddBtn6};
  for (size_t i = 0; i < 6; ++i) {
    *stepKeys[i] = newKey(QString::fromLatin1(kStepCaptions[i]), kWordPixels, Layout.StepKeys[i],
                          kStepKeySize, stepHandlers[i]);
  }

  TTouchButton** digitKeys[] = {&IB0, &IB1, &IB2, &IB3, &IB4, &IB5, &IB6, &IB7, &IB8, &IB9, &IB10, &IB11};
  for (int i = 0; i < 12; ++i) {
    const QString caption = i < 10 ? QString::number(i) : QString::fromLatin1(i == 10 ? "<" : ">");
    auto handler = i < 10    ? &TTimeKeypad::IB0Click
                   : i == 10 ? &TTimeKeypad::IB10Click
                             : &TTimeKeypad::IB11Click;
    TTouchButton* key =
        newKey(caption, kDigitPixels, Layout.DigitKeys[static_cast<size_t>(i)], kDigitKeySize, handler);
    key->SetTag(i);
    *digitKeys[i] = key;
    FDigitKeys[static_cast<size_t>(i)] = key;
  }
  IB10->hide();  // reached only through the hot keys
  IB11->hide();

  ClearBtn =
      newKey(QStringLiteral("C"), kDigitPixels, Layout.ClearKey, kDigitKeySize, &TTimeKeypad::ClearBtnClick);
  NowBtn =
      newKey(QStringLiteral("NOW"), kWordPixels, Layout.NowKey, kDigitKeySize, &TTimeKeypad::NowBtnClick);
}

TTimeKeypad::~TTimeKeypad() = default;

// Three two-digit fields and two colons centred on a black panel, a lamp under every digit.
void TTimeKeypad::CreateDisplay(const QRect& Place) {
  MMPanel1 = new QWidget(this);
  MMPanel1->setObjectName(QStringLiteral("MMPanel1"));
  MMPanel1->setGeometry(Place);
  MMPanel1->setStyleSheet(QStringLiteral("#MMPanel1 { background: black; border: 1px solid #3A3F47; }"));
  MMPanel1->setAttribute(Qt::WA_StyledBackground);

  const QFont font = SegmentFont(Place.width());
  const QFontMetricsF metrics(font);
  const qreal digit = metrics.horizontalAdvance(QStringLiteral("8"));
  const qreal colon = metrics.horizontalAdvance(QStringLiteral(":"));
  const qreal gap = digit * 0.12;
  const qreal total = 6 * digit + 2 * colon + 4 * gap;
  const int lampTop = Place.height() - 12;
  const int fieldHeight = lampTop - 4;
  qreal x = (Place.width() - total) / 2;

  const auto field = [&](const QString& text, const QString& ghost, qreal width) {
    auto* label = new TSegmentField(text, ghost, font, MMPanel1);
    label->setGeometry(
        QRect(static_cast<int>(std::round(x)), 4, static_cast<int>(std::ceil(width)), fieldHeight));
    x += width + gap;
    return label;
  };
  std::array<qreal, 6> digitLefts{};
  const auto twoDigits = [&](size_t first) {
    digitLefts[first] = x;
    digitLefts[first + 1] = x + digit;
    return field(QStringLiteral("00"), QStringLiteral("88"), 2 * digit);
  };
  HrLed = twoDigits(0);
  ColnLed1 = field(QStringLiteral(":"), QString(), colon);
  MinLed = twoDigits(2);
  ColnLed2 = field(QStringLiteral(":"), QString(), colon);
  SecLed = twoDigits(4);
  FFields = {HrLed, MinLed, SecLed};
  for (QLabel* label : {HrLed, ColnLed1, MinLed, ColnLed2, SecLed}) {
    SetTextColour(label, kDesignColour);
  }

  TLamp** lamps[] = {&CurInpLed1, &CurInpLed2, &CurInpLed3, &CurInpLed4, &CurInpLed5, &CurInpLed6};
  const int lampWidth = static_cast<int>(std::min<qreal>(23, digit - 4));
  for (size_t i = 0; i < 6; ++i) {
    auto* lamp = new TLamp(kLampColour, MMPanel1);
    lamp->setGeometry(static_cast<int>(std::round(digitLefts[i] + (digit - lampWidth) / 2)), lampTop,
                      lampWidth, 5);
    *lamps[i] = lamp;
    FLamps[i] = lamp;
  }
}

QString TTimeKeypad::EntryText() const {
  return HrLed->text() + MinLed->text() + SecLed->text();
}

QColor TTimeKeypad::DisplayColour() const {
  return HrLed->palette().color(QPalette::WindowText);
}

void TTimeKeypad::SetField(QLabel* Field, int Value) {
  Field->setText(QString::asprintf("%.2d", Value));
}

void TTimeKeypad::SpinnerFromFields() {
  for (int column = 0; column < TTimeSpinner::kColumns; ++column) {
    TimeSpinner->SetValue(column, FieldNumber(FFields[static_cast<size_t>(column)]));
  }
}

void TTimeKeypad::EntryChanged() {
  if (OnEntryChanged) {
    OnEntryChanged();
  }
}

void TTimeKeypad::PresetTime(int Hour, int Minute, int Second, const QColor& Colour) {
  SetField(HrLed, Hour);
  SetField(MinLed, Minute);
  SetField(SecLed, Second);
  for (QLabel* label : {HrLed, MinLed, SecLed, ColnLed1, ColnLed2}) {
    SetTextColour(label, Colour);
  }
  SpinnerFromFields();
}

void TTimeKeypad::ResetEntryCursor() {
  for (TLamp* lamp : FLamps) {
    lamp->SetEnabled(lamp == CurInpLed6);
  }
  for (TTouchButton* key : FDigitKeys) {
    key->setEnabled(key != IB11);
  }
}

void TTimeKeypad::IB0Click(QObject* Sender) {
  const auto* key = dynamic_cast<const TTouchButton*>(Sender);
  if (key == nullptr || key->Caption().size() != 1) {
    return;
  }
  const QString typed = TypeDigit(EntryText(), RemovedPosition(FFlavour, FNextDigit), key->Caption().front());
  HrLed->setText(typed.mid(0, 2));
  MinLed->setText(typed.mid(2, 2));
  SecLed->setText(typed.mid(4, 2));
  if (FFlavour == TKeypadFlavour::Editor && FNextDigit < INT32_MAX) {
    ++FNextDigit;
  }
  SpinnerFromFields();
  EntryChanged();
}

// Steps the spinner column, not the display, and rewrites the field from the column: a typed value
// outside the range gives way to the spinner's. No carry into the next field.
void TTimeKeypad::StepKey(int Key) {
  const int column = StepRule(Key).Column;
  TimeSpinner->SetValue(column, StepValue(Key, TimeSpinner->Value(column)));
  SetField(FFields[static_cast<size_t>(column)], TimeSpinner->Value(column));
  EntryChanged();
}

void TTimeKeypad::SpnAddBtn1Click(QObject* /*Sender*/) {
  StepKey(1);
}
void TTimeKeypad::SpnAddBtn2Click(QObject* /*Sender*/) {
  StepKey(2);
}
void TTimeKeypad::SpnAddBtn3Click(QObject* /*Sender*/) {
  StepKey(3);
}
void TTimeKeypad::SpnAddBtn4Click(QObject* /*Sender*/) {
  StepKey(4);
}
void TTimeKeypad::SpnAddBtn5Click(QObject* /*Sender*/) {
  StepKey(5);
}
void TTimeKeypad::SpnAddBtn6Click(QObject* /*Sender*/) {
  StepKey(6);
}

void TTimeKeypad::TimeSpinnerSelectedValueChanged(int Column, double SelectedValue) {
  if (Column >= 0 && Column < TTimeSpinner::kColumns) {
    SetField(FFields[static_cast<size_t>(Column)], static_cast<int>(std::lround(SelectedValue)));
  }
  EntryChanged();
}

void TTimeKeypad::ClearBtnClick(QObject* /*Sender*/) {
  PresetTime(0, 0, 0, DisplayColour());
  FNextDigit = 1;
  EntryChanged();
}

// One reading of the local time; the milliseconds are dropped. The editor presets it (the spinner
// follows), the calculator writes the fields alone.
void TTimeKeypad::NowBtnClick(QObject* /*Sender*/) {
  const TLocalTime now = FLocalClock->Now();
  if (FFlavour == TKeypadFlavour::Editor) {
    PresetTime(now.Hour, now.Minute, now.Second, DisplayColour());
    FNextDigit = 1;
  } else {
    SetField(HrLed, now.Hour);
    SetField(MinLed, now.Minute);
    SetField(SecLed, now.Second);
  }
  EntryChanged();
}

void TTimeKeypad::IB10Click(QObject* /*Sender*/) {
  if (FFlavour == TKeypadFlavour::Calculator && OnClearList) {
    OnClearList();
  }
}

void TTimeKeypad::IB11Click(QObject* /*Sender*/) {
  if (FFlavour == TKeypadFlavour::Calculator && OnSecondsPage) {
    OnSecondsPage();
  }
}
