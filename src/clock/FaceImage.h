#pragma once

#include <QWidget>

class TFacePictures;

// A picture control that shows one face picture. The main window holds 60 of them, one per second.
class TFaceImage final : public QWidget {
 public:
  TFaceImage(const TFacePictures& Pictures, int Second, QWidget* Parent);

  int Second() const { return FSecond; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  const TFacePictures& FPictures;
  const int FSecond;
};
