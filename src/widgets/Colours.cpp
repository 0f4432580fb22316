/*
 * Changes one palette role of a control by copying its palette, setting that role and assigning
 * the copy back.
 */
#include "widgets/Colours.h"

#include <QWidget>

namespace {

void SetPaletteColour(QWidget* Control, QPalette::ColorRole Role, const QColor& Colour) {
  QPalette palette = Control->palette();
  palette.setColor(Role, Colour);
  Control->setPalette(palette);
}

}  // namespace

void SetTextColour(QWidget* Control, const QColor& Colour) {
  if (Control->palette().color(QPalette::WindowText).rgba() == Colour.rgba()) {
    return;
  }
  SetPaletteColour(Control, QPalette::WindowText, Colour);
}

void SetBackground(QWidget* Control, const QColor& Colour) {
  // Without auto-fill, the Window colour would not be painted behind the widget.
  Control->setAutoFillBackground(true);
  SetPaletteColour(Control, QPalette::Window, Colour);
}
