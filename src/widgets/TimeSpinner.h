#pragma once

#include <QWidget>

#include <array>
#include <functional>

enum class TSpinnerRangeType { rtNumber, rtCustom };

// Raised when a person moves a column: the column (0 hours, 1 minutes, 2 seconds) and the value it now
// shows. SelectedCustomIndex is unused here (-1) and RangeType is always rtNumber.
using TAdvSmoothSpinnerSelectedValueChangedEvent = std::function<void(
    QObject* Sender, int Column, int SelectedCustomIndex, double SelectedValue, TSpinnerRangeType RangeType)>;

// Three wheel columns side by side: hours 0-23, minutes 0-59, seconds 0-59, each shown "%.2d" with its
// neighbours above and below. A person turns a column with the mouse wheel, by dragging it, or by
// clicking a neighbour; the column wraps around and moves in steps of 1.
//
// Code writes a column through SetValue, which ignores a value equal to the current one or outside the
// column's range and never raises the change event.
class TTimeSpinner final : public QWidget {
 public:
  static constexpr int kColumns = 3;

  explicit TTimeSpinner(QWidget* Parent);

  int Value(int Column) const { return FValues.at(Column); }
  void SetValue(int Column, int Value);
  static int Maximum(int Column) { return Column == 0 ? 23 : 59; }

  // A person's move of a column by Rows (negative: back), wrapping around; raises the change event.
  void Turn(int Column, int Rows);

  TAdvSmoothSpinnerSelectedValueChangedEvent OnSelectedValueChanged;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  static constexpr int kRowsShown = 5;

  int ColumnAt(qreal X) const;
  qreal RowHeight() const { return height() / qreal(kRowsShown); }
  void UpdateAccessibleName();

  std::array<int, kColumns> FValues{};
  int FWheelRest = 0;     // wheel movement not yet turned into a row
  int FDragColumn = -1;   // column held by the pointer, -1 when none
  qreal FDragAnchor = 0;  // pointer height at which the last row of the drag was counted
  bool FDragged = false;  // the pointer moved far enough to count as a drag rather than a click
};
