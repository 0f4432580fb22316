#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint CentredOnPrimaryScreen(QSize OuterSize) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return {0, 0};
  }
  const QRect area = screen->geometry();
  return area.topLeft() +
         QPoint((area.width() - OuterSize.width()) / 2, (area.height() - OuterSize.height()) / 2);
}

void TOuterSizeKeeper::Apply(QWidget* Window) {
  const QSize frame = Window->frameGeometry().size() - Window->geometry().size();
  if (frame == FLastFrame) {
    return;
  }
  FLastFrame = frame;
  Window->resize(FOuterSize - frame);
}
