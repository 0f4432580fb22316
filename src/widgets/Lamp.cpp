/*
 * Paints the lamp as a rounded shape, with a glowing or solid look when lit and a dark one when
 * unlit. Each setter repaints only when its value actually changes, and SetEnabled also sets the
 * accessible description to lit or unlit.
 */
#include "widgets/Lamp.h"

#include <QPainter>

TLamp::TLamp(const QColor& Colour, QWidget* Parent) : QWidget(Parent), FColour(Colour) {
  // Clicks pass through to the widget beneath, since the lamp takes no input.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLamp::SetEnabled(bool Value) {
  if (FEnabled != Value) {
    FEnabled = Value;
    setAccessibleDescription(Value ? QStringLiteral("lit") : QStringLiteral("unlit"));
    update();
  }
}

void TLamp::SetColour(const QColor& Colour) {
  if (FColour != Colour) {
    FColour = Colour;
    update();
  }
}

void TLamp::SetSolid(bool Value) {
  if (FSolid != Value) {
    FSolid = Value;
    update();
  }
}

// Lit: the lamp colour raised to a bright core; unlit: a dark socket with a trace of the colour.
void TLamp::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Half the shorter side makes the ends full half circles: a 21 × 9 lamp gives a 20 × 8 body and
  // a radius of 4.
  const qreal radius = qMin(body.height(), body.width()) / 2;
  if (FEnabled) {
    QLinearGradient glow(body.topLeft(), body.bottomLeft());
    glow.setColorAt(0, FColour.lighter(FSolid ? 125 : 330));
    glow.setColorAt(1, FSolid ? FColour : FColour.lighter(220));
    painter.setBrush(glow);
  } else {
    painter.setBrush(FColour.darker(300));
  }
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(body, radius, radius);
}
