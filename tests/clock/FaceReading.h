#pragma once

#include <QFontMetricsF>
#include <QLabel>

#include <vector>

#include "AppFixture.h"
#include "clock/ClockWindow.h"
#include "clock/FaceImage.h"
#include "widgets/PictureLamp.h"

// What the clock face shows, read as a person would: the seconds whose face picture is visible, and how many
// second lamps are lit.
inline std::vector<int> VisibleFaces(const TClockWindow& Window) {
  std::vector<int> visible;
  for (int s = 0; s < TClockWindow::kFaceCount; ++s) {
    if (Window.FaceImage(s)->Visible()) {
      visible.push_back(s);
    }
  }
  return visible;
}

inline int LitLamps(const TClockWindow& Window) {
  int lit = 0;
  for (const char* lamp : {"SecondLamp1", "SecondLamp2", "SecondLamp3", "SecondLamp4", "SecondLamp5"}) {
    lit += Control<TPictureLamp>(Window, lamp)->Lit() ? 1 : 0;
  }
  return lit;
}

// Whether a label's whole text fits its width (none of it cut off), and the pixel size it is set in.
inline bool TextFits(const TClockWindow& Window, const char* Name) {
  const QLabel* label = Control<QLabel>(Window, Name);
  return label != nullptr &&
         QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width();
}
inline int TextPixels(const TClockWindow& Window, const char* Name) {
  const QLabel* label = Control<QLabel>(Window, Name);
  return label != nullptr ? label->font().pixelSize() : 0;
}
