#pragma once

#include <QLabel>

#include <vector>

#include "clock/FaceImage.h"
#include "clock/wMain.h"

// What the clock face shows, read as a person would: the seconds whose face picture is visible, and how many
// second lamps are lit.
inline std::vector<int> VisibleFaces(const TFrmMain& Form) {
  std::vector<int> visible;
  for (int s = 0; s < TFrmMain::kFaceCount; ++s) {
    if (Form.FaceImage(s)->Visible()) {
      visible.push_back(s);
    }
  }
  return visible;
}

inline int LitLamps(const TFrmMain& Form) {
  int lit = 0;
  for (const QLabel* lamp : {Form.SecLed1, Form.SecLed2, Form.SecLed3, Form.SecLed4, Form.SecLed5}) {
    lit += lamp->isVisibleTo(&Form) ? 1 : 0;
  }
  return lit;
}
