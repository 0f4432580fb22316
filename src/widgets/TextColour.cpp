/*
 * Sets a widget's window-text colour, leaving the palette alone when the colour already matches
 * exactly, alpha included.
 */
#include "widgets/TextColour.h"

#include <QWidget>

void SetTextColour(QWidget* Control, const QColor& Colour) {
  if (Control->palette().color(QPalette::WindowText).rgba() == Colour.rgba()) {
    return;
  }
  QPalette palette = Control->palette();
  palette.setColor(QPalette::WindowText, Colour);
  Control->setPalette(palette);
}
