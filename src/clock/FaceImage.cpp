/*
 * Tracks one face picture's visibility and reports each change to its face view, which picks the
 * picture shown.
 */
#include "clock/FaceImage.h"

#include "clock/FaceView.h"

TFaceImage::TFaceImage(TFaceView& View, int Second, QObject* Owner)
    : QObject(Owner), FView(&View), FSecond(Second) {
}

TFaceImage::~TFaceImage() {
  SetVisible(false);
}

void TFaceImage::SetVisible(bool Value) {
  if (Value == FVisible) {
    return;
  }
  FVisible = Value;
  // The view may already be destroyed; then only the flag changes.
  if (FView != nullptr) {
    FView->SetPictureVisible(FSecond, Value);
  }
}
