/*
 * Paints the label's picture only while lit; SetLit repaints only when the flag changes.
 */
#include "widgets/PictureLamp.h"

TPictureLamp::TPictureLamp(QWidget* Parent) : QLabel(Parent) {
}

void TPictureLamp::SetLit(bool Value) {
  if (Value != FLit) {
    FLit = Value;
    update();
  }
}

void TPictureLamp::paintEvent(QPaintEvent* Event) {
  if (FLit) {
    QLabel::paintEvent(Event);
  }
}
