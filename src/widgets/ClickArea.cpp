/*
 * Turns a left-button press and release inside the area into a call of OnClick, run under
 * RunAction; Click is also what the accessible press action calls.
 */
#include "widgets/ClickArea.h"

#include <QMouseEvent>

#include "core/ActionGuard.h"
#include "widgets/Accessibility.h"

TClickArea::TClickArea(QWidget* Parent) : QWidget(Parent) {
  InstallWidgetAccessibility();
  setCursor(Qt::PointingHandCursor);
}

void TClickArea::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

void TClickArea::mousePressEvent(QMouseEvent* Event) {
  FPressed = Event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(Event);
}

// Like a button, it acts when the press ends inside it.
void TClickArea::mouseReleaseEvent(QMouseEvent* Event) {
  // A press of any other button clears FPressed, so a right press after a left one means the next
  // left release does not click.
  const bool click =
      FPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  FPressed = false;
  if (click) {
    RunAction([this] { Click(); });
  }
  QWidget::mouseReleaseEvent(Event);
}
