#pragma once

#include <QSize>

#include <string_view>

#include "core/WindowPlacement.h"

class QWidget;

// Reads a window's two position keys of the settings file's [WATCH] section and moves the window to the
// place they give on this system's screens.
void PlaceFromSettings(QWidget* Window, std::string_view LeftKey, std::string_view TopKey, QSize OuterSize,
                       TMissingKey Missing);

// Gives a framed window the fixed outer size OuterSize once the window manager has told its frame: the
// client area is OuterSize less the frame, and neither the user nor the window manager may resize or
// maximise it (its contents are drawn for that size). Call it whenever the window moves or is shown; it
// acts only when the frame has changed.
class TOuterSizeKeeper {
 public:
  explicit TOuterSizeKeeper(QSize OuterSize) : FOuterSize(OuterSize) {}
  void Apply(QWidget* Window);

 private:
  QSize FOuterSize;
  QSize FLastFrame{-1, -1};
};
