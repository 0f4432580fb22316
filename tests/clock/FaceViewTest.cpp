#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include "assets/FacePictures.h"
#include "clock/FaceImage.h"
#include "clock/FaceView.h"

namespace {

// Face picture Second as the window showed it when each picture was painted whole.
QImage Reference(const TFacePictures& Pictures, int Second) {
  const qreal ratio = Pictures.DevicePixelRatio();
  QImage image(QSize(TFacePictures::kSize, TFacePictures::kSize) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  Pictures.Paint(painter, Second);
  return image;
}

// The face view with its 60 picture controls, stacked as the main window stacks them.
struct TFace {
  explicit TFace(qreal Ratio) : Pictures(Ratio), View(nullptr) {
    View.SetPictures(&Pictures);
    for (int s = 0; s < 60; ++s) {
      Images.push_back(std::make_unique<TFaceImage>(View, s, nullptr));
    }
  }
  // What the clock tick does at second S in steady running.
  void Step(int S) {
    Images[static_cast<size_t>(S)]->Show();
    Images[static_cast<size_t>((S + 59) % 60)]->Hide();
  }
  TFacePictures Pictures;
  TFaceView View;
  std::vector<std::unique_ptr<TFaceImage>> Images;
};

// From one second to the next only the new segment is drawn; the result must be the whole picture of
// that second, pixel for pixel, on ordinary and on HiDPI screens, round the minute and into the next.
TEST(FaceViewTest, SecondBySecondTheFaceIsEachPictureExactly) {
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    TFace face(ratio);
    EXPECT_EQ(face.View.ShownSecond(), -1);
    EXPECT_TRUE(face.View.Composed().isNull());
    for (int i = 37; i < 37 + 90; ++i) {
      const int s = i % 60;
      face.Step(s);
      ASSERT_EQ(face.View.ShownSecond(), s);
      ASSERT_EQ(face.View.Composed(), Reference(face.Pictures, s)) << "second " << s;
    }
  }
}

// The pictures stack with a lower second above a higher one; a freed picture leaves the stack.
TEST(FaceViewTest, ShowsTheTopmostVisiblePicture) {
  TFace face(1.0);
  face.Images[30]->Show();
  face.Images[12]->Show();
  EXPECT_EQ(face.View.ShownSecond(), 12);
  EXPECT_EQ(face.View.Composed(), Reference(face.Pictures, 12));
  face.Images[12].reset();
  EXPECT_EQ(face.View.ShownSecond(), 30);
  EXPECT_EQ(face.View.Composed(), Reference(face.Pictures, 30));
  face.Images[30]->Hide();
  EXPECT_EQ(face.View.ShownSecond(), -1);
  face.View.SetPictures(nullptr);
  face.Images[5]->Show();  // without its artwork the face shows nothing
  EXPECT_EQ(face.View.ShownSecond(), -1);
}

// A change of second repaints the new segment's box; only the minute's red and first blue pictures
// repaint the ring, and no change repaints the middle of the face, where the texts lie.
TEST(FaceViewTest, RepaintsOnlyWhatChanged) {
  struct TRecorder : QObject {
    QRegion Painted;
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
      if (Event->type() == QEvent::Paint) {
        Painted += static_cast<QPaintEvent*>(Event)->region();
      }
      return false;
    }
  };
  TFace face(1.0);
  face.View.show();
  TRecorder recorder;
  face.View.installEventFilter(&recorder);
  const QRect middle(70, 70, 120, 120);
  face.Step(20);
  QCoreApplication::processEvents();
  for (int s = 21; s < 62; ++s) {
    recorder.Painted = QRegion();
    face.Step(s % 60);
    QCoreApplication::processEvents();
    SCOPED_TRACE(s);
    EXPECT_FALSE(recorder.Painted.isEmpty());
    EXPECT_FALSE(recorder.Painted.intersects(middle));
    if (s % 60 >= 2) {
      EXPECT_EQ(recorder.Painted, QRegion(TFacePictures::SegmentBox(s % 60 - 1)));
    }
  }
}

}  // namespace
