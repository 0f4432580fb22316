/*
 * Makes blank transparent pictures and draws the dark recessed windows shared by the artwork.
 */
#include "assets/Drawing.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap NewPicture(qreal DevicePixelRatio, QSize Size) {
  // Size is in logical pixels, so at ratio 2 a 285 × 65 picture holds 570 × 130 device pixels;
  // setting the ratio lets painters keep using logical coordinates.
  QPixmap pixmap(Size * DevicePixelRatio);
  pixmap.setDevicePixelRatio(DevicePixelRatio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void DrawRecess(QPainter& Painter, const QRectF& Rect, double Radius) {
  QLinearGradient edge(Rect.topLeft(), Rect.bottomLeft());
  edge.setColorAt(0.0, QColor(0, 0, 0));
  edge.setColorAt(1.0, QColor(70, 76, 84));
  Painter.setPen(QPen(QBrush(edge), 1.2));
  Painter.setBrush(QColor(5, 6, 7));
  Painter.drawRoundedRect(Rect.adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);
}
