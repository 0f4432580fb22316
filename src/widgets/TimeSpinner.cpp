/*
 * Draws a drum of three time columns and turns them from wheel, drag and click input. FValues
 * holds each column's value: SetValue writes it silently, while Turn wraps it modulo the column's
 * span, renews the accessible name, repaints and raises OnSelectedValueChanged. Wheel movement
 * gathers in FWheelRest until whole notches are reached. A left press records the column and an
 * anchor height; moves beyond kDragSlop then turn by whole rows, and a release without a drag
 * brings the released row into the centre band. Each paint shows kRowsShown rows per column,
 * centred on the current value.
 */
#include "widgets/TimeSpinner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "widgets/Colours.h"
#include "widgets/FontFamilies.h"

namespace {

constexpr int kWheelStep = 120;  // one notch of a common mouse wheel
constexpr int kDragSlop = 4;     // pixels a press may wander and still be a click
constexpr int kFontPixels = 19;

QString TwoDigits(int Value) {
  // "%.2d" pads to at least two digits, so 7 gives "07" and 23 stays "23".
  return QString::asprintf("%.2d", Value);
}

}  // namespace

TTimeSpinner::TTimeSpinner(QWidget* Parent) : QWidget(Parent) {
  setFont(PixelFont(kGothicFamily, kFontPixels));
  // paintEvent fills the whole rect before drawing anything else, so Qt need not clear the
  // background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  UpdateAccessibleName();
}

void TTimeSpinner::SetValue(int Column, int Value) {
  int& current = FValues.at(Column);
  // at() throws std::out_of_range for a column outside 0 to 2; a rejected value leaves the column,
  // its name and the screen unchanged.
  if (Value == current || Value < 0 || Value > Maximum(Column)) {
    return;
  }
  current = Value;
  UpdateAccessibleName();
  update();
}

void TTimeSpinner::Turn(int Column, int Rows) {
  if (Rows == 0) {
    return;
  }
  const int span = Maximum(Column) + 1;
  int& current = FValues.at(Column);
  // The second modulo keeps negative sums in range: minutes 1 turned by -3 gives -2 % 60 = -2,
  // then (-2 + 60) % 60 = 58; minutes 58 turned by 3 gives 61 % 60 = 1.
  current = ((current + Rows) % span + span) % span;
  UpdateAccessibleName();
  update();
  if (OnSelectedValueChanged) {
    OnSelectedValueChanged(this, Column, -1, current, TSpinnerRangeType::rtNumber);
  }
}

int TTimeSpinner::ColumnAt(qreal X) const {
  // Example: width 150 and X 120 give 120 * 3 / 150 = 2.4, so column 2. The clamp keeps a pointer
  // beyond either edge on the outer columns.
  return std::clamp(static_cast<int>(X * kColumns / width()), 0, kColumns - 1);
}

void TTimeSpinner::UpdateAccessibleName() {
  setAccessibleName(
      QStringLiteral("%1:%2:%3").arg(TwoDigits(FValues[0]), TwoDigits(FValues[1]), TwoDigits(FValues[2])));
}

// Wheel down, like a drag upwards, brings the next value up into the band.
void TTimeSpinner::wheelEvent(QWheelEvent* Event) {
  // A roll away from the user gives a positive y, which is subtracted, so a downward roll turns
  // forward. Partial notches from fine-grained wheels carry over: three deltas of -40 add up to
  // 120, which is one row.
  FWheelRest -= Event->angleDelta().y();
  const int rows = FWheelRest / kWheelStep;
  // Integer division truncates toward zero, so the remainder keeps its sign and a later roll the
  // other way cancels it.
  FWheelRest -= rows * kWheelStep;
  Turn(ColumnAt(Event->position().x()), rows);
  Event->accept();
}

void TTimeSpinner::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(Event);
    return;
  }
  // A press only records the column and height; turning waits for a move or the release.
  FDragColumn = ColumnAt(Event->position().x());
  FDragAnchor = Event->position().y();
  FDragged = false;
}

void TTimeSpinner::mouseMoveEvent(QMouseEvent* Event) {
  if (FDragColumn < 0) {
    return;
  }
  // Travel is positive when the pointer moves up, which turns forward, matching a downward wheel
  // roll.
  const qreal travel = FDragAnchor - Event->position().y();
  // Only the first few pixels are ignored; once the press counts as a drag, every later move is
  // measured.
  if (!FDragged && std::abs(travel) < kDragSlop) {
    return;
  }
  FDragged = true;
  // Example: height 100 gives rows of 20; a travel of 45 turns 2 rows and lowers the anchor by 40,
  // so the remaining 5 pixels carry into the next move.
  const int rows = static_cast<int>(travel / RowHeight());
  if (rows != 0) {
    FDragAnchor -= rows * RowHeight();
    Turn(FDragColumn, rows);
  }
}

// A click on a neighbour brings it into the band.
void TTimeSpinner::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || FDragColumn < 0) {
    QWidget::mouseReleaseEvent(Event);
    return;
  }
  const int column = FDragColumn;
  // Cleared before turning, so moves after the release are ignored.
  FDragColumn = -1;
  if (!FDragged) {
    // The column is the one pressed, the row the one released. Example: height 100 and release at
    // y 15 give row 0, so a turn of 0 - 2 = -2 brings the value two above into the band; y 50
    // gives row 2, a turn of 0, and Turn returns without raising the event.
    const int row = static_cast<int>(std::floor(Event->position().y() / RowHeight()));
    Turn(column, std::clamp(row, 0, kRowsShown - 1) - kRowsShown / 2);
  }
}

void TTimeSpinner::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), kDarkGround);
  const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath outline;
  outline.addRoundedRect(area, 8, 8);
  QLinearGradient drum(area.topLeft(), area.bottomLeft());
  const QColor drumEdge(0x0B, 0x0D, 0x10);
  drum.setColorAt(0, drumEdge);
  drum.setColorAt(0.5, QColor(0x22, 0x27, 0x2E));
  drum.setColorAt(1, drumEdge);
  painter.fillPath(outline, drum);

  const qreal rowHeight = RowHeight();
  const int centre = kRowsShown / 2;
  // The band covers the middle row, index 2 of 5.
  const QRectF band(area.left() + 4, centre * rowHeight, area.width() - 8, rowHeight);
  painter.setPen(QPen(kHeldEdgeBlue, 1.5));
  QColor chosen = kSegmentBlue;
  chosen.setAlpha(70);
  painter.setBrush(chosen);
  painter.drawRoundedRect(band, 6, 6);

  const qreal columnWidth = area.width() / kColumns;
  for (int column = 0; column < kColumns; ++column) {
    const int span = Maximum(column) + 1;
    for (int row = 0; row < kRowsShown; ++row) {
      const int distance = std::abs(row - centre);
      // Row 0 shows the value two below the current one, wrapped: hours 0 shows 22 at the top and
      // 2 at the bottom.
      const int value = ((FValues[column] + row - centre) % span + span) % span;
      QFont font = this->font();
      font.setBold(distance == 0);
      painter.setFont(font);
      // The centre row is white and bold; rows one away use alpha 200 and rows two away use alpha
      // 90.
      painter.setPen(distance == 0 ? QColor(Qt::white) : QColor(0x9A, 0xA4, 0xB0, distance == 1 ? 200 : 90));
      painter.drawText(QRectF(area.left() + column * columnWidth, row * rowHeight, columnWidth, rowHeight),
                       Qt::AlignCenter, TwoDigits(value));
    }
    // Lines go only between columns, so there are two.
    if (column > 0) {
      painter.setPen(QPen(QColor(0x00, 0x00, 0x00, 160), 1));
      const qreal x = area.left() + column * columnWidth;
      painter.drawLine(QPointF(x, area.top() + 6), QPointF(x, area.bottom() - 6));
    }
  }
  // The outline is stroked last, over the band and the digits.
  painter.setPen(QPen(QColor(0x05, 0x06, 0x08), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
}
