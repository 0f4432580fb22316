#pragma once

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
