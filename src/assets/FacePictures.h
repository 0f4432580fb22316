#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

// The clock-face artwork, drawn once at start-up at a device pixel ratio.
//
// Face picture s (0..59) is a dark round dial on a dark square with a ring of 60 radial segments: on
// pictures 1..59 the first s segments from 12 o'clock clockwise are bright blue and the rest dark grey;
// picture 0 has all 60 red. The 60 pictures share everything but the lit part of the ring, so they are
// kept as three layers (the dial with a dark ring, a blue ring, a red ring) and composed when painted:
// about 1 MB instead of 60 full pictures.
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
  // Face picture Second as one picture.
  QPixmap Picture(int Second) const;

 private:
  QPixmap FDial;
  QPixmap FBlueRing;
  QPixmap FRedRing;
};

// The second lamp: a small bright-blue rectangle, 30 x 20.
QPixmap LampPicture(qreal DevicePixelRatio);

// The application icon, Size x Size, drawn from the face: the round dial with three quarters of its ring
// lit, on a transparent ground. Vector drawing only, so it renders to pictures and to SVG alike.
void PaintAppIcon(QPainter& Painter, int Size);
