#pragma once

#include <QSize>

#include <string_view>

#include "core/WindowPlacement.h"

class QWidget;

// Reads a window's two position keys of the settings file's [WATCH] section and moves the window to the
// place they give on this system's screens.
void PlaceFromSettings(QWidget* Window, std::string_view LeftKey, std::string_view TopKey, QSize OuterSize,
                       TMissingKey Missing);

// Gives a framed window the outer size OuterSize once the window manager has told its frame: the client
// area is OuterSize less the frame. Call it whenever the window moves or is shown; it acts only when the
// frame has changed, so a size the user chose afterwards stays.
class TOuterSizeKeeper {
 public:
  explicit TOuterSizeKeeper(QSize OuterSize) : FOuterSize(OuterSize) {}
  void Apply(QWidget* Window);

 private:
  QSize FOuterSize;
  QSize FLastFrame{-1, -1};
};
