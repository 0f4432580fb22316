#pragma once

#include <QPixmap>
#include <QRect>
#include <QRegion>

class QPainter;

// The clock-face artwork, drawn once at start-up at a device pixel ratio.
//
// Face picture s (0..59) is a dark round dial on a dark square with a ring of 60 radial segments: on
// pictures 1..59 the first s segments from 12 o'clock clockwise are bright blue and the rest dark grey;
// picture 0 has all 60 red. The 60 pictures share everything but the lit part of the ring, so they are
// kept as three layers (the dial with a dark ring, a blue ring, a red ring) and composed when painted:
// about 1 MB instead of 60 full pictures. The red ring, seen once a minute, is drawn when first needed.
class TFacePictures {
 public:
  static constexpr int kSize = 260;
  static constexpr int kSegments = 60;
  // The dial's dark windows, in picture coordinates: under the date and weekday, under the digits.
  static constexpr QRect kDateWindow{76, 54, 108, 50};
  static constexpr QRect kDigitWindow{44, 108, 172, 50};

  explicit TFacePictures(qreal DevicePixelRatio);

  // Paints face picture Second with its top-left corner at 0, 0.
  void Paint(QPainter& Painter, int Second) const;
  // Turns face picture Second - 1 (1..58) into picture Second by lighting one more segment: the same
  // pixels as Paint(Second), drawn inside SegmentBox(Second - 1) only.
  void PaintNextSegment(QPainter& Painter, int Second) const;
  // The pixels segment Index (0..59) and its glow may touch.
  static QRect SegmentBox(int Index);
  // The pixels in which two face pictures may differ: the ring with its glow.
  static QRegion RingArea();

  qreal DevicePixelRatio() const { return FDial.devicePixelRatio(); }
  // Draws the red ring now rather than at the first second 0.
  void PrepareRedRing() const { RedRing(); }
  // Face picture Second as one picture.
  QPixmap Picture(int Second) const;

 private:
  QRectF DeviceRect(const QRect& Rect) const;
  const QPixmap& RedRing() const;

  QPixmap FDial;
  QPixmap FBlueRing;
  mutable QPixmap FRedRing;
};

// The second lamp: a small bright-blue rectangle, 30 x 20.
QPixmap LampPicture(qreal DevicePixelRatio);

// The application icon, Size x Size, drawn from the face: the round dial with three quarters of its ring
// lit, on a transparent ground. Vector drawing only, so it renders to pictures and to SVG alike.
void PaintAppIcon(QPainter& Painter, int Size);
