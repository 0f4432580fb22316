#include "clock/FaceImage.h"

#include <QPainter>

#include "assets/FacePictures.h"

TFaceImage::TFaceImage(const TFacePictures& Pictures, int Second, QWidget* Parent)
    : QWidget(Parent), FPictures(Pictures), FSecond(Second) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers its whole area
  resize(TFacePictures::kSize, TFacePictures::kSize);
}

void TFaceImage::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(this);
  FPictures.Paint(painter, FSecond);
}
