#pragma once

#include <QObject>
#include <QPointer>

class TFaceView;

// A picture control of the main window that holds one face picture. The main window holds 60 of them,
// one per second, stacked at the same place with a lower second above a higher one. They are not
// widgets of their own: the face view (TFaceView) shows the one on top among those visible, so that
// showing one and hiding another repaints only the pixels in which the two pictures differ.
class TFaceImage final : public QObject {
 public:
  TFaceImage(TFaceView& View, int Second, QObject* Owner);
  ~TFaceImage() override;  // a freed picture leaves the face as if hidden

  int Second() const { return FSecond; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

 private:
  QPointer<TFaceView> FView;
  const int FSecond;
  bool FVisible = false;
};
