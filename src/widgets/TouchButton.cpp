/*
 * Paints a rounded push key and routes its clicks to OnClick. The clicked signal of
 * QAbstractButton runs Click inside RunAction, while a direct call to Click calls OnClick at once
 * when it is set. Each paint picks the held, hovered or resting look from isDown and underMouse.
 */
#include "widgets/TouchButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "core/ActionGuard.h"
#include "widgets/Colours.h"
#include "widgets/FontFamilies.h"

TTouchButton::TTouchButton(const QString& Caption, int FontPixels, QWidget* Parent)
    : QAbstractButton(Parent) {
  setText(Caption);
  setFont(PixelFont(kGothicFamily, FontPixels, true));
  setFocusPolicy(Qt::NoFocus);  // a touch panel has no keyboard focus to show
  // Without WA_Hover, entering or leaving would not repaint, and the hover lift would not show.
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] { RunAction([this] { Click(); }); });
}

void TTouchButton::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

void TTouchButton::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  // The radius is 14% of the shorter side: a 50x40 widget has a 47x37 face, which gives 37 * 0.14
  // = 5.18.
  const qreal radius = qMin(face.width(), face.height()) * 0.14;
  QPainterPath outline;
  outline.addRoundedRect(face, radius, radius);

  const bool held = isDown();
  // Hover is ignored while held, so the pressed look takes precedence.
  const bool hovered = isEnabled() && underMouse() && !held;
  QLinearGradient fill(face.topLeft(), face.bottomLeft());
  if (held) {
    fill.setColorAt(0, QColor(0x1B, 0x20, 0x27));
    fill.setColorAt(1, QColor(0x24, 0x2A, 0x33));
  } else {
    // The lift brightens every channel by 14; the top red, for example, goes from 0x4A to 0x58.
    const int lift = hovered ? 14 : 0;
    fill.setColorAt(0, QColor(0x4A + lift, 0x50 + lift, 0x59 + lift));
    fill.setColorAt(0.5, QColor(0x35 + lift, 0x3A + lift, 0x42 + lift));
    fill.setColorAt(1, QColor(0x26 + lift, 0x2A + lift, 0x31 + lift));
  }
  painter.fillPath(outline, fill);
  painter.setPen(QPen(held ? kHeldEdgeBlue : QColor(0x12, 0x14, 0x18), held ? 2.0 : 1.0));
  painter.drawPath(outline);
  if (!held) {  // a thin highlight along the upper edge
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    painter.drawLine(QPointF(face.left() + radius, face.top() + 1),
                     QPointF(face.right() - radius, face.top() + 1));
  }

  painter.setFont(font());
  painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(0x6A, 0x70, 0x78));
  // The caption drops one pixel while held, so it looks pressed in.
  painter.drawText(face.translated(0, held ? 1 : 0), Qt::AlignCenter, text());
}
