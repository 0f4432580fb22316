/*
 * Builds the calculator's seconds page and runs its entry. Each digit key asks TypeSecondsDigit
 * for the new typed text. An accepted digit, or C, sets the typed label, refills the three
 * converted labels through SecondsAsTime, and only then calls OnEntryChanged, so the handler reads
 * the new DisplayText. The "=", "+", "-" keys and the page switch are only made and placed here;
 * their actions come from whoever binds them.
 */
#include "calculator/SecondsPage.h"

#include <QFontMetricsF>
#include <QLabel>

#include "calculator/PageParts.h"
#include "calculator/SecondsEntry.h"
#include "widgets/BindClick.h"
#include "widgets/Colours.h"
#include "widgets/FitText.h"
#include "widgets/FontFamilies.h"
#include "widgets/PictureButton.h"
#include "widgets/TouchButton.h"

namespace {

constexpr int kPageWidth = 593;
constexpr int kKeyPixels = 32;
const QColor kConvertedColour(0xC0, 0xC0, 0xC0);

// The seven-segment face at 60 pixels, or smaller where Sample would not fit the width.
QFont SegmentFont(const QString& Sample, int Width) {
  return LargestFittingFont(QFont(kSevenSegmentFamily.toString()), Sample, Width, 60, 13);
}

// Where the digit keys stand: 7 8 9, 4 5 6, 1 2 3 in three columns, 0 under the 1.
QPoint DigitPlace(int digit) {
  if (digit == 0) {
    return {294, 306};
  }
  // For example, 7 gives row 0 and column 0, so (294, 90); 5 gives row 1 and column 1, so (366,
  // 162); 3 gives row 2 and column 2, so (438, 234). That puts 0 at (294, 306), one key pitch
  // below the 1.
  const int row = (9 - digit) / 3;
  const int column = (digit - 1) % 3;
  return {294 + 72 * column, 90 + 72 * row};
}

}  // namespace

TSecondsPage::TSecondsPage(QWidget* Parent) : QWidget(Parent) {
  FTitle = NewPageTitle(this, QStringLiteral("秒数入力"), kLime, kPageWidth);
  FPanel = new QWidget(this);
  // Sits below the 34-pixel title, as the keypad does on the time page.
  FPanel->setGeometry(1, 35, kPageWidth, 438);

  QWidget* typedBox = NewBlackBox(FPanel, QRect(22, 32, 261, 65));
  // The font is chosen so that a five-digit sample fits the box less its margins, since five
  // digits are the most TypeSecondsDigit accepts.
  const QFont typedFont = SegmentFont(QStringLiteral("88888"), 261 - 16);
  FTypedSeconds = NewCalcText(typedBox, QStringLiteral("0"), typedFont, kSegmentBlue,
                              QRect(4, 2, 261 - 14, 61), Qt::AlignRight | Qt::AlignVCenter);

  FCaption = NewCalcText(FPanel, QStringLiteral("字分秒換算"), PixelFont(kGothicFamily, 12), kLime,
                         QRect(40, 192, 120, 18), Qt::AlignLeft | Qt::AlignVCenter);

  // Three two-digit fields with colons between them, centred in their box.
  QWidget* convertedBox = NewBlackBox(FPanel, QRect(29, 216, 232, 60));
  const QFont convertedFont = SegmentFont(QStringLiteral("88:88:88"), 232 - 16);
  const QFontMetricsF metrics(convertedFont);
  const int pair = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("88"))));
  const int colon = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral(":"))));
  int x = (232 - 3 * pair - 2 * colon) / 2;
  // The lambda captures x by reference. Each label is placed at the current x, and x then moves
  // past it, so hours, colon, minutes, colon and seconds sit side by side.
  const auto field = [&](const QString& text, int width) {
    QLabel* label = NewCalcText(convertedBox, text, convertedFont, kConvertedColour, QRect(x, 2, width, 56),
                                Qt::AlignCenter);
    x += width;
    return label;
  };
  FConvertedHours = field(QStringLiteral("00"), pair);
  field(QStringLiteral(":"), colon);
  FConvertedMinutes = field(QStringLiteral("00"), pair);
  field(QStringLiteral(":"), colon);
  FConvertedSeconds = field(QStringLiteral("00"), pair);

  for (int digit = 0; digit < 10; ++digit) {
    TTouchButton* key =
        NewCalcKey(FPanel, QString::number(digit), kKeyPixels, QRect(DigitPlace(digit), QSize(65, 65)));
    // Each key captures its own digit, so one handler serves all ten keys.
    key->OnClick = [this, digit](QObject* /*Sender*/) { DigitKeyClick(digit); };
    // The index equals the digit; DigitKey(Digit) relies on this.
    FDigitKeys[static_cast<size_t>(digit)] = key;
  }
  FClearKey = NewCalcKey(FPanel, QStringLiteral("C"), kKeyPixels, QRect(510, 91, 65, 65));
  // Only C gets its action here; the other keys wait for the window's bindings.
  BindClick(FClearKey, this, &TSecondsPage::Clear);
  FEqualsKey = NewCalcKey(FPanel, QStringLiteral("="), kKeyPixels, QRect(509, 233, 65, 64));
  FPlusKey = NewCalcKey(FPanel, QStringLiteral("+"), kKeyPixels, QRect(295, 18, 138, 65));
  FMinusKey = NewCalcKey(FPanel, QStringLiteral("-"), kKeyPixels, QRect(438, 18, 138, 65));
  FTimePageSwitch = NewSwitchKey(FPanel, QStringLiteral("時刻入力"), QRect(12, 374, 153, 51));
}

TSecondsPage::~TSecondsPage() = default;

QString TSecondsPage::DisplayText() const {
  return FConvertedHours->text() + QLatin1Char(':') + FConvertedMinutes->text() + QLatin1Char(':') +
         FConvertedSeconds->text();
}

QString TSecondsPage::TypedText() const {
  return FTypedSeconds->text();
}

void TSecondsPage::Clear() {
  FTypedSeconds->setText(QStringLiteral("0"));
  ShowSecondsAsTime(0);
  EntryChanged();
}

void TSecondsPage::DigitKeyClick(int Digit) {
  // For example, "0" with 5 gives "5", and "12" with 3 gives "123". When five digits are already
  // shown, nothing is returned and the display stays as it is.
  const std::optional<QString> typed = TypeSecondsDigit(FTypedSeconds->text(), Digit);
  if (!typed) {
    return;  // five digits are the most
  }
  FTypedSeconds->setText(*typed);
  ShowSecondsAsTime(typed->toLongLong());
  EntryChanged();
}

void TSecondsPage::ShowSecondsAsTime(int64_t Seconds) {
  const TSecondsAsTime time = SecondsAsTime(Seconds);
  FConvertedHours->setText(time.Hours);
  FConvertedMinutes->setText(time.Minutes);
  FConvertedSeconds->setText(time.Seconds);
}

// OnEntryChanged may still be empty before the window binds it.
void TSecondsPage::EntryChanged() {
  if (OnEntryChanged) {
    OnEntryChanged();
  }
}
