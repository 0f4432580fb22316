#pragma once

#include <QAbstractTableModel>

#include <functional>

#include "calculator/CalcList.h"

// The calculation list as a table for a view: one line per row, the pending row included, with the
// columns sign, TIME and Sub Total. Read-only. The vertical header names each line's state ("current",
// "new" for the pending row) for the row indicator and for assistive technology.
class TCalcListModel final : public QAbstractTableModel, private TCalcListObserver {
 public:
  static constexpr int kColumns = 3;

  explicit TCalcListModel(TCalcList& List, QObject* Parent = nullptr);
  ~TCalcListModel() override;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

  // Whether lines are being added or removed just now: a view's selection then moves on its own, which
  // is no choice of the user's.
  bool Restructuring() const { return FRestructuring; }

  // Told when the list's cursor has moved to a line (-1: none), so that the view's selection follows.
  std::function<void(int Line)> OnCursorMoved;

 private:
  void LinesAboutToBeAdded(int First, int Last) override;
  void LinesAdded() override;
  void LinesAboutToBeRemoved(int First, int Last) override;
  void LinesRemoved() override;
  void LinesChanged(int First, int Last) override;
  void CursorMoved(int Line) override;

  TCalcList& FList;
  int FIndicated = -1;  // the line whose indicator shows the cursor
  bool FRestructuring = false;
};
