#include "assets/FacePictures.h"

#include "assets/Drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "widgets/FontFamilies.h"

namespace {

constexpr QPointF kCentre{130.0, 130.0};
constexpr double kRingInner = 104.0;
constexpr double kRingOuter = 119.0;
constexpr double kSegmentDegrees = 360.0 / TFacePictures::kSegments;
constexpr double kGapDegrees = 1.7;
// The lit ring's blue, light at its outer edge and deep at its inner one.
constexpr QColor kBlueRingLight{120, 200, 255};
constexpr QColor kBlueRingDeep{20, 120, 255};
// The white of the face's ticks and of the icon's digits.
constexpr QColor kMarkingWhite{236, 240, 244};

// Qt measures angles counter-clockwise from 3 o'clock; the face counts clockwise from 12 o'clock.
double QtAngle(double clockDegrees) {
  return 90.0 - clockDegrees;
}

QPointF Polar(double radius, double clockDegrees) {
  const double radians = clockDegrees * std::numbers::pi / 180.0;
  return kCentre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

QRectF Circle(double radius) {
  return {kCentre.x() - radius, kCentre.y() - radius, 2 * radius, 2 * radius};
}

// Segment k spans the k-th sixth of a minute, from k × 6° to (k + 1) × 6° clockwise, less a gap.
QPainterPath Segment(int k) {
  const double from = k * kSegmentDegrees + kGapDegrees / 2;
  const double sweep = kSegmentDegrees - kGapDegrees;
  QPainterPath path;
  path.arcMoveTo(Circle(kRingOuter), QtAngle(from));
  path.arcTo(Circle(kRingOuter), QtAngle(from), -sweep);
  path.arcTo(Circle(kRingInner), QtAngle(from + sweep), sweep);
  path.closeSubpath();
  return path;
}

// Draws the first `count` segments of the ring, from 12 o'clock clockwise.
void DrawRing(QPainter& p, const QColor& light, const QColor& deep, bool glow,
              int count = TFacePictures::kSegments) {
  QRadialGradient fill(kCentre, kRingOuter);
  fill.setColorAt(kRingInner / kRingOuter, deep);
  fill.setColorAt(1.0, light);
  for (int k = 0; k < count; ++k) {
    const QPainterPath segment = Segment(k);
    if (glow) {
      QColor halo = light;
      halo.setAlpha(70);
      p.setPen(QPen(halo, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(segment);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(segment);
  }
}

// The round part of the face: bezel, dial, the dark ring and its ticks.
void DrawRoundFace(QPainter& p) {
  // Bezel: brushed steel lit from the top left, with a dark groove inside it.
  QLinearGradient steel(Polar(129, 315), Polar(129, 135));
  steel.setColorAt(0.0, QColor(118, 126, 136));
  steel.setColorAt(0.45, QColor(52, 57, 64));
  steel.setColorAt(1.0, QColor(18, 20, 23));
  p.setPen(Qt::NoPen);
  p.setBrush(steel);
  p.drawEllipse(Circle(129));
  p.setBrush(QColor(6, 7, 8));
  p.drawEllipse(Circle(124.5));

  // Dial: a soft light in the middle, darker towards the rim.
  QRadialGradient dial(kCentre - QPointF(0, 24), 140);
  dial.setColorAt(0.0, QColor(40, 44, 50));
  dial.setColorAt(0.7, QColor(21, 23, 27));
  dial.setColorAt(1.0, QColor(12, 13, 15));
  p.setBrush(dial);
  p.drawEllipse(Circle(123));

  // The ring, all dark.
  DrawRing(p, QColor(56, 61, 68), QColor(38, 42, 47), false);

  // A small white tick at every fifth position, just inside the ring.
  p.setPen(QPen(kMarkingWhite, 2.0, Qt::SolidLine, Qt::FlatCap));
  for (int k = 0; k < TFacePictures::kSegments; k += 5) {
    p.drawLine(Polar(kRingInner - 3, k * kSegmentDegrees),
               Polar(kRingInner - (k % 15 == 0 ? 10 : 7), k * kSegmentDegrees));
  }
}

void DrawDial(QPainter& p) {
  // The square behind the dial.
  QRadialGradient square(kCentre, 184);
  square.setColorAt(0.0, QColor(24, 26, 30));
  square.setColorAt(1.0, QColor(8, 9, 10));
  p.fillRect(QRectF(0, 0, TFacePictures::kSize, TFacePictures::kSize), square);

  DrawRoundFace(p);

  DrawRecess(p, TFacePictures::kDateWindow, 7);
  DrawRecess(p, TFacePictures::kDigitWindow, 8);

  // The printed caption line and the five lamp sockets below it.
  p.setFont(PixelFont(kSansFamily, 6));
  p.setPen(kUnlitPrintGrey);
  p.drawText(QRectF(95, 160, 70, 10), Qt::AlignCenter, QStringLiteral("DIGITAL TAVENDRY"));
  for (const int left : {81, 102, 122, 142, 162}) {
    DrawRecess(p, QRectF(left - 2, 177, 20, 15), 3);
  }
}

// The lit part of picture Second: a fan from the centre over Second sixths of a minute, reaching past the
// ring. Its edges fall in the gaps between segments, so the clip needs no antialiasing. Made of straight
// edges that every fan shares with the next, so that lighting one more segment (PaintNextSegment) gives
// exactly the pixels of the larger fan.
QPainterPath LitFan(int FromSegment, int ToSegment) {
  constexpr double kReach = 200.0;  // every chord of the fan stays outside the ring
  QPainterPath fan(kCentre);
  for (int k = FromSegment; k <= ToSegment; ++k) {
    fan.lineTo(Polar(kReach, k * kSegmentDegrees));
  }
  fan.closeSubpath();
  return fan;
}

}  // namespace

TFacePictures::TFacePictures(qreal DevicePixelRatio) {
  const QSize size(kSize, kSize);
  FDial = NewPicture(DevicePixelRatio, size);
  FBlueRing = NewPicture(DevicePixelRatio, size);
  {
    QPainter p(&FDial);
    p.setRenderHint(QPainter::Antialiasing);
    DrawDial(p);
  }
  {
    QPainter p(&FBlueRing);
    p.setRenderHint(QPainter::Antialiasing);
    DrawRing(p, kBlueRingLight, kBlueRingDeep, true);
  }
}

void TFacePictures::Paint(QPainter& Painter, int Second) const {
  const QRect whole(0, 0, kSize, kSize);
  const qreal ratio = DevicePixelRatio();
  ForEachBand(whole, ratio,
              [&](const QRect& band) { Painter.drawPixmap(band.topLeft(), FDial, DeviceRect(band)); });
  if (Second == 0) {
    const QPixmap& red = RedRing();
    ForEachBand(whole, ratio,
                [&](const QRect& band) { Painter.drawPixmap(band.topLeft(), red, DeviceRect(band)); });
    return;
  }
  Painter.save();
  Painter.setClipPath(LitFan(0, Second));
  ForEachBand(whole, ratio,
              [&](const QRect& band) { Painter.drawPixmap(band.topLeft(), FBlueRing, DeviceRect(band)); });
  Painter.restore();
}

void TFacePictures::PaintNextSegment(QPainter& Painter, int Second) const {
  const int segment = Second - 1;
  Painter.save();
  Painter.setClipPath(LitFan(segment, segment + 1));
  const QRect box = SegmentBox(segment);
  Painter.drawPixmap(box.topLeft(), FBlueRing, DeviceRect(box));
  Painter.restore();
}

QRect TFacePictures::SegmentBox(int Index) {
  // The segment with its glow, rounded out to whole pixels; worked out once, as it is asked for every
  // second.
  static const std::array<QRect, kSegments> boxes = [] {
    std::array<QRect, kSegments> all;
    for (int k = 0; k < kSegments; ++k) {
      all[static_cast<size_t>(k)] = Segment(k).boundingRect().adjusted(-2, -2, 2, 2).toAlignedRect();
    }
    return all;
  }();
  return boxes.at(static_cast<size_t>(Index));
}

QRegion TFacePictures::RingArea() {
  // Everything inside the square that fits within the ring is the same on every picture.
  const double inner = (kRingInner - 3) / std::numbers::sqrt2;
  const QRect within = QRectF(kCentre.x() - inner, kCentre.y() - inner, 2 * inner, 2 * inner).toRect();
  return QRegion(Circle(kRingOuter + 2).toAlignedRect()).subtracted(within.adjusted(1, 1, -1, -1));
}

QRectF TFacePictures::DeviceRect(const QRect& Rect) const {
  const qreal ratio = FDial.devicePixelRatio();
  return {Rect.x() * ratio, Rect.y() * ratio, Rect.width() * ratio, Rect.height() * ratio};
}

const QPixmap& TFacePictures::RedRing() const {
  if (FRedRing.isNull()) {  // seen once a minute at most: drawn when first needed
    FRedRing = NewPicture(FDial.devicePixelRatio(), QSize(kSize, kSize));
    QPainter p(&FRedRing);
    p.setRenderHint(QPainter::Antialiasing);
    DrawRing(p, QColor(255, 112, 96), QColor(228, 28, 24), true);
  }
  return FRedRing;
}

QPixmap TFacePictures::Picture(int Second) const {
  QPixmap picture = NewPicture(FDial.devicePixelRatio(), QSize(kSize, kSize));
  QPainter p(&picture);
  Paint(p, Second);
  return picture;
}

QPixmap LampPicture(qreal DevicePixelRatio) {
  QPixmap lamp = NewPicture(DevicePixelRatio, QSize(30, 20));
  QPainter p(&lamp);
  QLinearGradient fill(0, 0, 0, 20);
  fill.setColorAt(0.0, QColor(150, 215, 255));
  fill.setColorAt(0.35, QColor(40, 150, 255));
  fill.setColorAt(1.0, QColor(16, 100, 230));
  p.fillRect(QRect(0, 0, 30, 20), fill);
  return lamp;
}

namespace {

// Seven-segment digits for the icon, drawn as shapes so that no font is needed to show them.
constexpr double kDigitWidth = 26;
constexpr double kDigitHeight = 38;
constexpr double kStroke = 6;

// Segments a..g (top, upper right, lower right, bottom, lower left, upper left, middle) of each digit.
constexpr unsigned char kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawSegmentDigit(QPainter& p, QPointF at, int digit) {
  const double w = kDigitWidth;
  const double h = kDigitHeight;
  const double t = kStroke;
  const double g = 1.2;  // the gap between neighbouring segments
  const double half = (h - t) / 2;
  const QRectF segments[7] = {
      {at.x() + t - g, at.y(), w - 2 * (t - g), t},                  // a
      {at.x() + w - t, at.y() + t / 2 + g, t, half - 2 * g},         // b
      {at.x() + w - t, at.y() + half + t / 2 + g, t, half - 2 * g},  // c
      {at.x() + t - g, at.y() + h - t, w - 2 * (t - g), t},          // d
      {at.x(), at.y() + half + t / 2 + g, t, half - 2 * g},          // e
      {at.x(), at.y() + t / 2 + g, t, half - 2 * g},                 // f
      {at.x() + t - g, at.y() + half, w - 2 * (t - g), t},           // g
  };
  for (int k = 0; k < 7; ++k) {
    if ((kDigitSegments[digit] >> k) & 1) {
      p.drawRoundedRect(segments[k], t / 3, t / 3);
    }
  }
}

// "12:45" in white in the digit window.
void DrawIconTime(QPainter& p) {
  const QRectF window = TFacePictures::kDigitWindow;
  const double gap = 7;
  const double colon = 10;
  const double width = 4 * kDigitWidth + 3 * gap + colon;
  double x = window.center().x() - width / 2;
  const double y = window.center().y() - kDigitHeight / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(kMarkingWhite);
  for (const int digit : {1, 2, -1, 4, 5}) {
    if (digit < 0) {
      const double dot = kStroke;
      p.drawEllipse(QRectF(x + (colon - dot) / 2, y + kDigitHeight * 0.3 - dot / 2, dot, dot));
      p.drawEllipse(QRectF(x + (colon - dot) / 2, y + kDigitHeight * 0.7 - dot / 2, dot, dot));
      x += colon + gap;
      continue;
    }
    DrawSegmentDigit(p, QPointF(x, y), digit);
    x += kDigitWidth + gap;
  }
}

}  // namespace

void PaintAppIcon(QPainter& Painter, int Size) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  // The bezel, 258 across, fills 15/16 of the square.
  const double scale = Size * 15.0 / 16.0 / 258.0;
  Painter.translate(Size / 2.0, Size / 2.0);
  Painter.scale(scale, scale);
  Painter.translate(-kCentre);
  DrawRoundFace(Painter);
  if (Size > 24) {
    DrawRing(Painter, kBlueRingLight, kBlueRingDeep, true, 45);
    DrawRecess(Painter, TFacePictures::kDateWindow, 7);
    DrawRecess(Painter, TFacePictures::kDigitWindow, 8);
    DrawIconTime(Painter);
  } else {
    // A few pixels across, segments and digits would blur into grey: the lit ring becomes one wide arc
    // and the digit window stays dark.
    Painter.setPen(QPen(QColor(40, 150, 255), kRingOuter - kRingInner + 6, Qt::SolidLine, Qt::FlatCap));
    Painter.setBrush(Qt::NoBrush);
    const double radius = (kRingInner + kRingOuter) / 2;
    Painter.drawArc(Circle(radius), qRound(QtAngle(0) * 16), -45 * qRound(kSegmentDegrees * 16));
    DrawRecess(Painter, TFacePictures::kDigitWindow.adjusted(-8, -10, 8, 10), 10);
  }
  Painter.restore();
}
