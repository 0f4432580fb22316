#pragma once

#include <QPixmap>
#include <QRectF>

class QPainter;

// Small drawing helpers shared by the pictures drawn at start-up.

// A transparent picture of the given logical size at a device pixel ratio.
QPixmap NewPicture(qreal DevicePixelRatio, QSize Size);

// A recessed dark window: nearly black, with a shadowed top edge and a faint lit lower edge.
void DrawRecess(QPainter& Painter, const QRectF& Rect, double Radius);
