#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where a window of the given outer size opens when it is centred on the primary screen.
QPoint CentredOnPrimaryScreen(QSize OuterSize);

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
