#include "clock/FaceView.h"

#include <QPaintEvent>
#include <QPainter>

#include "assets/Drawing.h"
#include "assets/FacePictures.h"

TFaceView::TFaceView(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted, from the picture or in black
  resize(TFacePictures::kSize, TFacePictures::kSize);
}

TFaceView::~TFaceView() = default;

void TFaceView::SetPictures(const TFacePictures* Pictures) {
  FPictures = Pictures;
  FShown = -2;  // compose anew from the new artwork
  ShowPicture(-1);
  if (FPictures != nullptr) {
    SetPictureVisible(0, FVisible[0]);
  }
}

void TFaceView::SetPictureVisible(int Second, bool Visible) {
  FVisible[static_cast<size_t>(Second)] = Visible;
  int top = -1;  // a lower second lies above a higher one
  for (size_t s = 0; s < FVisible.size(); ++s) {
    if (FVisible[s]) {
      top = static_cast<int>(s);
      break;
    }
  }
  ShowPicture(FPictures != nullptr ? top : -1);
}

void TFaceView::ShowPicture(int Second) {
  if (Second == FShown) {
    return;
  }
  const int before = FShown;
  FShown = Second;
  if (Second < 0) {
    FComposed = QImage();
    update();
    return;
  }
  if (before >= 1 && Second == before + 1 && !FComposed.isNull()) {
    QPainter painter(&FComposed);
    FPictures->PaintNextSegment(painter, Second);
    update(TFacePictures::SegmentBox(before));
    return;
  }
  if (FComposed.isNull()) {
    const qreal ratio = FPictures->DevicePixelRatio();
    FComposed = QImage(QSize(TFacePictures::kSize, TFacePictures::kSize) * ratio, QImage::Format_RGB32);
    FComposed.setDevicePixelRatio(ratio);
  }
  {
    QPainter painter(&FComposed);
    FPictures->Paint(painter, Second);
  }
  // Two pictures differ only in the ring.
  update(before < 0 ? QRegion(rect()) : TFacePictures::RingArea());
}

void TFaceView::paintEvent(QPaintEvent* Event) {
  QPainter painter(this);
  const qreal ratio = FComposed.devicePixelRatio();
  for (const QRect& rect : Event->region()) {
    if (FComposed.isNull()) {
      painter.fillRect(rect, Qt::black);
      continue;
    }
    // One rectangle at a time, a few rows at a time: under a clip of several rectangles the engine would
    // blend span by span, and a tall blend it would hand to its pool of threads.
    ForEachBand(rect, ratio, [&](const QRect& band) {
      painter.setClipRect(band);
      painter.drawImage(
          band.topLeft(), FComposed,
          QRectF(band.x() * ratio, band.y() * ratio, band.width() * ratio, band.height() * ratio));
    });
  }
}
