/*
 * Builds the time keypad and keeps its two views of one value in step: the three two-digit display
 * fields and the three spinner columns. Each key gets a lambda through NewKey, and each handler
 * rewrites the fields, the spinner or both. Digits and NOW act by flavour, and NOW reads whichever
 * clock FLocalClock points to. After any change to the value, EntryChanged calls OnEntryChanged if
 * one is set.
 */
#include "timeentry/TimeKeypad.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/ActionGuard.h"
#include "platform/LocalClock.h"
#include "widgets/Colours.h"
#include "widgets/FitText.h"
#include "widgets/FontFamilies.h"
#include "widgets/Lamp.h"
#include "widgets/TimeSpinner.h"
#include "widgets/TouchButton.h"

namespace {

constexpr QSize kDigitKeySize{65, 65};
constexpr QSize kStepKeySize{81, 45};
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
  // The ghost text is drawn first at 10% of the text colour's alpha, so the lit digits that QLabel
  // draws next cover it; the painter's scope closes before QLabel::paintEvent because a widget
  // takes one active painter at a time.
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

// The largest seven-segment size, at most 60 pixels, at which "88:88:88" fits the display's width with
// room at the sides. Each size measured loads the font anew, so only the last few sizes are tried.
QFont SegmentFont(int Width) {
  // Width - 24 leaves 12 pixels at each side; for the 291-pixel display panel the text must fit
  // 267 pixels.
  return LargestFittingFont(QFont(kSevenSegmentFamily.toString()), QStringLiteral("88:88:88"), Width - 24, 60,
                            13, TFitSearch::NearScaledSize);
}

// A field holds two digit characters; if the text does not parse, toInt yields 0.
int FieldNumber(const QLabel* Field) {
  return Field->text().toInt();
}

// Same order as TStepKey and TKeypadLayout::StepKeys, so index i names one key across all three.
constexpr const char* kStepCaptions[kStepKeyCount] = {"+5H", "-5H", "+10M", "-10M", "+10S", "-10S"};

}  // namespace

TKeypadLayout EditorKeypadLayout() {
  return {
      QRect(8, 8, 291, 76),
      QRect(12, 143, 285, 171),
      {QPoint(25, 315), QPoint(23, 95), QPoint(115, 315), QPoint(116, 95), QPoint(202, 315), QPoint(206, 95)},
      {QPoint(306, 266), QPoint(306, 194), QPoint(378, 194), QPoint(450, 194), QPoint(306, 122),
       QPoint(378, 122), QPoint(450, 122), QPoint(306, 50), QPoint(378, 50), QPoint(450, 50)},
      QPoint(378, 265),
      QPoint(450, 265),
      QPoint(522, 49),
      QPoint(523, 121)};
}

TKeypadLayout CalculatorKeypadLayout() {
  return {
      QRect(7, 8, 291, 76),
      QRect(7, 143, 285, 171),
      {QPoint(19, 320), QPoint(19, 93), QPoint(107, 320), QPoint(107, 93), QPoint(194, 320), QPoint(194, 93)},
      {QPoint(294, 303), QPoint(294, 231), QPoint(366, 231), QPoint(438, 231), QPoint(294, 159),
       QPoint(366, 159), QPoint(438, 159), QPoint(294, 87), QPoint(366, 87), QPoint(438, 87)},
      QPoint(366, 302),
      QPoint(438, 302),
      QPoint(510, 86),
      QPoint(510, 158)};
}

TTimeKeypad::TTimeKeypad(TKeypadFlavour Flavour, const TKeypadLayout& Layout, QWidget* Parent)
    : QWidget(Parent), FFlavour(Flavour), FLocalClock(&SystemLocalClock()) {
  CreateDisplay(Layout.Display);

  FSpinner = new TTimeSpinner(this);
  FSpinner->setGeometry(Layout.Spinner);
  // Only the column and the selected value are used; the handler runs inside RunAction like the
  // other actions.
  FSpinner->OnSelectedValueChanged = [this](QObject*, int column, int, double value, TSpinnerRangeType) {
    RunAction([&] { SpinnerTurned(column, value); });
  };

  for (size_t i = 0; i < FStepKeys.size(); ++i) {
    const auto key = static_cast<TStepKey>(i);
    FStepKeys[i] = NewKey(QString::fromLatin1(kStepCaptions[i]), kWordPixels, Layout.StepKeys[i],
                          kStepKeySize, [this, key] { StepKeyClick(key); });
  }
  for (int digit = 0; digit < 10; ++digit) {
    FDigitKeys[static_cast<size_t>(digit)] =
        NewKey(QString::number(digit), kDigitPixels, Layout.DigitKeys[static_cast<size_t>(digit)],
               kDigitKeySize, [this, digit] { DigitKeyClick(digit); });
  }
  // Reached only through the hot keys.
  FClearListKey = NewKey(QStringLiteral("<"), kDigitPixels, Layout.ClearListKey, kDigitKeySize,
                         [this] { ClearListKeyClick(); });
  FSecondsPageKey = NewKey(QStringLiteral(">"), kDigitPixels, Layout.SecondsPageKey, kDigitKeySize,
                           [this] { SecondsPageKeyClick(); });
  // Both stay in place and keep their enabled state while hidden, so the hot keys can still click
  // them.
  FClearListKey->hide();
  FSecondsPageKey->hide();

  FClearKey =
      NewKey(QStringLiteral("C"), kDigitPixels, Layout.ClearKey, kDigitKeySize, [this] { ClearKeyClick(); });
  FNowKey =
      NewKey(QStringLiteral("NOW"), kWordPixels, Layout.NowKey, kDigitKeySize, [this] { NowKeyClick(); });
}

TTimeKeypad::~TTimeKeypad() = default;

TTouchButton* TTimeKeypad::NewKey(const QString& Caption, int Pixels, QPoint Place, QSize Size,
                                  std::function<void()> Handler) {
  auto* key = new TTouchButton(Caption, Pixels, this);
  key->setGeometry(QRect(Place, Size));
  key->setAccessibleName(Caption);
  // The caption-less handler is moved into the click callback; the sender is ignored.
  key->OnClick = [Handler = std::move(Handler)](QObject* /*Sender*/) { Handler(); };
  return key;
}

// Three two-digit fields and two colons centred on a black panel, a lamp under every digit.
void TTimeKeypad::CreateDisplay(const QRect& Place) {
  FDisplayPanel = new QWidget(this);
  FDisplayPanel->setObjectName(QStringLiteral("DisplayPanel"));
  FDisplayPanel->setGeometry(Place);
  FDisplayPanel->setStyleSheet(QStringLiteral("#DisplayPanel { background: black; border: 1px solid %1; }")
                                   .arg(kDisplayBorder.name()));
  FDisplayPanel->setAttribute(Qt::WA_StyledBackground);

  // Example with the 291x76 panel and metrics of digit 30 and colon 10: gap 3.6, total 6*30 + 2*10
  // + 4*3.6 = 214.4, x starts at (291 - 214.4)/2 = 38.3; lampTop 64, fieldHeight 60.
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
    auto* label = new TSegmentField(text, ghost, font, FDisplayPanel);
    label->setGeometry(
        QRect(static_cast<int>(std::round(x)), 4, static_cast<int>(std::ceil(width)), fieldHeight));
    // A gap follows every field, colons included, which gives the four gaps counted in total.
    x += width + gap;
    return label;
  };
  std::array<qreal, 6> digitLefts{};
  // Records the left edge of both digits of a field before field() advances x, so each lamp can be
  // centred under its digit.
  const auto twoDigits = [&](size_t first) {
    digitLefts[first] = x;
    digitLefts[first + 1] = x + digit;
    return field(QStringLiteral("00"), QStringLiteral("88"), 2 * digit);
  };
  FHoursField = twoDigits(0);
  FFirstColon = field(QStringLiteral(":"), QString(), colon);
  FMinutesField = twoDigits(2);
  FSecondColon = field(QStringLiteral(":"), QString(), colon);
  FSecondsField = twoDigits(4);
  FFields = {FHoursField, FMinutesField, FSecondsField};
  for (QLabel* label : {FHoursField, FFirstColon, FMinutesField, FSecondColon, FSecondsField}) {
    SetTextColour(label, kSegmentBlue);
  }

  // At most 23 pixels and always 4 narrower than a digit; with digit 30 it is 23, centred 3.5
  // pixels in.
  const int lampWidth = static_cast<int>(std::min<qreal>(23, digit - 4));
  for (size_t i = 0; i < FCursorLamps.size(); ++i) {
    auto* lamp = new TLamp(kLampColour, FDisplayPanel);
    lamp->setGeometry(static_cast<int>(std::round(digitLefts[i] + (digit - lampWidth) / 2)), lampTop,
                      lampWidth, 5);
    FCursorLamps[i] = lamp;
  }
}

// Each field is two characters, so the six characters are hhmmss in order, the form TypeDigit
// works on.
QString TTimeKeypad::EntryText() const {
  return FHoursField->text() + FMinutesField->text() + FSecondsField->text();
}

QString TTimeKeypad::DisplayText() const {
  return FHoursField->text() + QLatin1Char(':') + FMinutesField->text() + QLatin1Char(':') +
         FSecondsField->text();
}

THmsFields TTimeKeypad::DisplayFields() const {
  return {FieldNumber(FHoursField), FieldNumber(FMinutesField), FieldNumber(FSecondsField)};
}

QColor TTimeKeypad::DisplayColour() const {
  return FHoursField->palette().color(QPalette::WindowText);
}

void TTimeKeypad::SetField(QLabel* Field, int Value) {
  // Pads to two digits: 7 gives "07" and 42 stays "42".
  Field->setText(QString::asprintf("%.2d", Value));
}

void TTimeKeypad::SpinnerFromFields() {
  for (int column = 0; column < TTimeSpinner::kColumns; ++column) {
    // Column n is fed from FFields[n], hours, minutes, seconds; the spinner limits the value to
    // what the column takes.
    FSpinner->SetValue(column, FieldNumber(FFields[static_cast<size_t>(column)]));
  }
}

void TTimeKeypad::EntryChanged() {
  if (OnEntryChanged) {
    OnEntryChanged();
  }
}

// The colons are recoloured along with the digits so the whole display keeps one colour;
// DisplayColour reads it back from the hours field.
void TTimeKeypad::PresetTime(int Hour, int Minute, int Second, const QColor& Colour) {
  SetField(FHoursField, Hour);
  SetField(FMinutesField, Minute);
  SetField(FSecondsField, Second);
  for (QLabel* label : {FHoursField, FMinutesField, FSecondsField, FFirstColon, FSecondColon}) {
    SetTextColour(label, Colour);
  }
  SpinnerFromFields();
}

void TTimeKeypad::ResetEntryCursor() {
  for (TLamp* lamp : FCursorLamps) {
    // Only the rightmost lamp, under the last seconds digit, is lit: entry starts at the right.
    lamp->SetEnabled(lamp == FCursorLamps.back());
  }
  for (TTouchButton* key : FDigitKeys) {
    key->setEnabled(true);
  }
  FClearListKey->setEnabled(true);
  FSecondsPageKey->setEnabled(false);
  FNextDigit = 1;
}

// TypeDigit places the new character in the six-character entry at the position RemovedPosition
// gives for this flavour and digit count; the result is split back into three pairs.
void TTimeKeypad::DigitKeyClick(int Digit) {
  const QString typed = TypeDigit(EntryText(), RemovedPosition(FFlavour, FNextDigit),
                                  QLatin1Char(static_cast<char>('0' + Digit)));
  FHoursField->setText(typed.mid(0, 2));
  FMinutesField->setText(typed.mid(2, 2));
  FSecondsField->setText(typed.mid(4, 2));
  // Only the editor counts typed digits; the calculator stays at 1. The count stops at INT32_MAX
  // and never wraps.
  if (FFlavour == TKeypadFlavour::Editor && FNextDigit < INT32_MAX) {
    ++FNextDigit;
  }
  // A typed value such as 75 minutes is passed to the spinner as it is; the display keeps 75 even
  // where the column cannot show it.
  SpinnerFromFields();
  EntryChanged();
}

// A typed value outside the range gives way to the spinner's. No carry into the next field.
void TTimeKeypad::StepKeyClick(TStepKey Key) {
  // The step works on the spinner column's value, not on the display, so a typed 75 is replaced by
  // the column's in-range value stepped.
  const int column = StepRule(Key).Column;
  FSpinner->SetValue(column, StepValue(Key, FSpinner->Value(column)));
  SetField(FFields[static_cast<size_t>(column)], FSpinner->Value(column));
  EntryChanged();
}

void TTimeKeypad::SpinnerTurned(int Column, double SelectedValue) {
  // An out-of-range column changes no field, but EntryChanged still fires.
  if (Column >= 0 && Column < TTimeSpinner::kColumns) {
    // The wheel reports a double; it is rounded, so 12.6 writes "13".
    SetField(FFields[static_cast<size_t>(Column)], static_cast<int>(std::lround(SelectedValue)));
  }
  EntryChanged();
}

void TTimeKeypad::ClearKeyClick() {
  // Keeps the present colour; the spinner returns to zero as well.
  PresetTime(0, 0, 0, DisplayColour());
  FNextDigit = 1;
  EntryChanged();
}

// One reading of the local time; the milliseconds are dropped. The editor presets it (the spinner
// follows), the calculator writes the fields alone.
void TTimeKeypad::NowKeyClick() {
  const TLocalTime now = FLocalClock->Now();
  if (FFlavour == TKeypadFlavour::Editor) {
    PresetTime(now.Hour, now.Minute, now.Second, DisplayColour());
    // Typing starts over after NOW in the editor, as after C.
    FNextDigit = 1;
  } else {
    // The calculator leaves the spinner and colour alone and writes only the fields.
    SetField(FHoursField, now.Hour);
    SetField(FMinutesField, now.Minute);
    SetField(FSecondsField, now.Second);
  }
  EntryChanged();
}

void TTimeKeypad::ClearListKeyClick() {
  // The editor's hidden keys do nothing even when clicked.
  if (FFlavour == TKeypadFlavour::Calculator && OnClearList) {
    OnClearList();
  }
}

void TTimeKeypad::SecondsPageKeyClick() {
  if (FFlavour == TKeypadFlavour::Calculator && OnSecondsPage) {
    OnSecondsPage();
  }
}
