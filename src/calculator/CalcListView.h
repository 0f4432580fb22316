#pragma once

#include <QTableView>

#include <functional>

#include "calculator/Calculation.h"

class TCalcListModel;

// The calculation list on screen: sign, TIME and Sub Total in 40-pixel lines on a dark blue ground, a
// row indicator at the left (a triangle on the current line, a star on the pending one), the current line
// selected whether or not the view has the focus. Nothing can be edited, sorted or moved. Selecting a line
// with the mouse or the arrow keys moves the list's cursor; a click then acts by its column.
class TCalcListView final : public QTableView {
 public:
  // The design widths of the three columns; the view shares its width among them in this proportion.
  static constexpr int kDesignWidths[] = {56, 252, 186};
  static constexpr int kLineHeight = 40;
  static constexpr int kIndicatorWidth = 20;

  explicit TCalcListView(QWidget* Parent);
  ~TCalcListView() override;

  // Shows a model, and from then on keeps the selection on the model's cursor.
  void SetListModel(TCalcListModel* Model);

  // A line was selected by the user (mouse or keyboard).
  std::function<void(int Line)> OnLineSelected;
  // A cell was clicked, after its line was selected.
  std::function<void(int Line, TCalcColumn Column)> OnCellClick;

 protected:
  bool viewportEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void FitColumns();
  void FollowCursor(int Line);

  bool FFollowing = false;
};
