#pragma once

#include <QImage>
#include <QWidget>

#include <bitset>

class TFacePictures;

// The clock face as the main window shows it: the picture on top among the visible face pictures
// (TFaceImage), or the window's black where none is visible.
//
// The picture shown is kept composed in one image. From one second to the next only the newly lit
// segment is drawn into it and only its box is repainted; a repaint copies rectangles of that image,
// one at a time, which the paint engine does row by row on this thread.
class TFaceView final : public QWidget {
 public:
  explicit TFaceView(QWidget* Parent);
  ~TFaceView() override;

  // The artwork to compose from; nullptr once it is freed (the face then shows nothing).
  void SetPictures(const TFacePictures* Pictures);
  // Called by the face picture controls when one is shown or hidden.
  void SetPictureVisible(int Second, bool Visible);
  // The second whose picture the face shows, or -1 for none.
  int ShownSecond() const { return FShown; }
  // What the face shows, composed (a null image when it shows nothing).
  const QImage& Composed() const { return FComposed; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void ShowPicture(int Second);

  const TFacePictures* FPictures = nullptr;
  std::bitset<60> FVisible;
  int FShown = -1;
  QImage FComposed;
};
