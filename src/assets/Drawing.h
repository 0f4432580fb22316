#pragma once

#include <QPixmap>
#include <QRectF>

#include <algorithm>

class QPainter;

// Small drawing helpers shared by the pictures drawn at start-up.

// The grey of print that is not lit: the caption printed on the face, the tab not chosen.
inline constexpr QColor kUnlitPrintGrey{128, 134, 142};

// A transparent picture of the given logical size at a device pixel ratio.
QPixmap NewPicture(qreal DevicePixelRatio, QSize Size);

// A recessed dark window: nearly black, with a shadowed top edge and a faint lit lower edge.
void DrawRecess(QPainter& Painter, const QRectF& Rect, double Radius);

// Calls Draw for Rect cut into bands of a few rows of device pixels. The paint engine hands a blend of
// many rows (a large picture, or any picture under a clip that is not a rectangle) to a pool of threads,
// waking them; band by band it blends on the calling thread, which for pictures of this size is cheaper.
// A template, not a std::function: the face is painted through it on every repaint.
template <class TDraw>
void ForEachBand(const QRect& Rect, qreal DevicePixelRatio, const TDraw& Draw) {
  constexpr int kBandDeviceRows = 24;
  const int rows = std::max(1, static_cast<int>(kBandDeviceRows / DevicePixelRatio));
  for (int top = Rect.top(); top <= Rect.bottom(); top += rows) {
    Draw(QRect(Rect.left(), top, Rect.width(), std::min(rows, Rect.bottom() + 1 - top)));
  }
}
