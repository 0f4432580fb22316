#include "widgets/FitText.h"

#include <QFontMetricsF>
#include <QLabel>

void FitText(QLabel* Label, const QString& Text, int Pixels) {
  QFont font = Label->font();
  for (int pixels = Pixels; pixels > 8; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetricsF(font).horizontalAdvance(Text) <= Label->width() - 2) {
      break;
    }
  }
  Label->setFont(font);
  Label->setText(Text);
}
