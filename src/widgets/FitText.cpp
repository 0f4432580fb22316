#include "widgets/FitText.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace {

// A label keeps this much of its width free, and its text is never set smaller than this.
constexpr int kLabelMargin = 2;
constexpr int kSmallestLabelPixels = 9;

}  // namespace

QFont LargestFittingFont(QFont Font, const QString& Text, int Width, int MaxPixels, int MinPixels,
                         TFitSearch Search) {
  int pixels = MaxPixels;
  if (Search == TFitSearch::NearScaledSize && MaxPixels >= MinPixels) {
    Font.setPixelSize(MaxPixels);
    const qreal atLargest = QFontMetricsF(Font).horizontalAdvance(Text);
    if (atLargest <= Width) {
      return Font;
    }
    pixels = std::clamp(static_cast<int>(MaxPixels * Width / atLargest) + 2, MinPixels, MaxPixels);
  }
  for (; pixels >= MinPixels; --pixels) {
    Font.setPixelSize(pixels);
    if (QFontMetricsF(Font).horizontalAdvance(Text) <= Width) {
      break;
    }
  }
  return Font;
}

void FitText(QLabel* Label, const QString& Text, int Pixels) {
  const QFont fitting =
      LargestFittingFont(Label->font(), Text, Label->width() - kLabelMargin, Pixels, kSmallestLabelPixels);
  if (fitting != Label->font()) {  // a label set to its own font again lays itself out anew
    Label->setFont(fitting);
  }
  Label->setText(Text);
}
