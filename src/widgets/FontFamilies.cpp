#include "widgets/FontFamilies.h"

// Builds the font by family name, then sets its size in pixels and its weight.
QFont PixelFont(QStringView Family, int Pixels, bool Bold) {
  QFont font(Family.toString());
  font.setPixelSize(Pixels);
  font.setBold(Bold);
  return font;
}
