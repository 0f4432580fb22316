#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// One row of the calculation list: its time "HH:MM:SS", the running total after it "(…)" and its sign
// ("" for the start row, "+" or "-").
struct TCalcRow {
  QString CalcTime;
  QString SubTotal;
  QString PlusMinus;
  friend bool operator==(const TCalcRow&, const TCalcRow&) = default;
};

// Told of every change of the list, so that a view can follow it. Lines are numbered from 0 in list
// order; the pending row, when there is one, is the last line.
class TCalcListObserver {
 public:
  virtual ~TCalcListObserver() = default;
  virtual void LinesAboutToBeAdded(int First, int Last) = 0;
  virtual void LinesAdded() = 0;
  virtual void LinesAboutToBeRemoved(int First, int Last) = 0;
  virtual void LinesRemoved() = 0;
  // Fields or the stored/pending state of these lines changed.
  virtual void LinesChanged(int First, int Last) = 0;
  // The cursor now stands on this line (-1: the list is empty).
  virtual void CursorMoved(int Line) = 0;
};

// The ordered list of rows with a cursor, as the calculator works it. Rows keep the order in which they
// were added and are never sorted. At most one row is pending: appended and current, shown, but not yet
// stored. It is stored by the next write to the current row or as soon as the cursor moves; deleting
// while it is pending discards it. Only stored rows count.
class TCalcList {
 public:
  // A remembered cursor position; it names the row, not the line.
  using TBookmark = uint64_t;

  // The lines a view shows: the stored rows, then the pending row.
  int LineCount() const { return static_cast<int>(FRows.size()); }
  // The stored rows.
  int RowCount() const { return LineCount() - (FPending ? 1 : 0); }
  bool Pending() const { return FPending; }
  bool IsPendingLine(int Line) const { return FPending && Line == LineCount() - 1; }
  const TCalcRow& Line(int Index) const { return FRows.at(static_cast<size_t>(Index)).Row; }
  // The current line; -1 on an empty list.
  int Cursor() const { return FCursor; }
  // The current row; the list must not be empty.
  const TCalcRow& Current() const { return Line(FCursor); }

  // Puts a pending row at the end and makes it current; a row pending before is stored first.
  void Append(const TCalcRow& Row);
  // Stores the pending row, if any.
  void Post();
  // Cursor moves; each stores a pending row first. On an empty list they do nothing.
  void First();
  void Last();
  void Next();  // on the last line the cursor stays
  void MoveTo(int Line);
  // Discards the pending row; otherwise removes the current row, and the row after it (or the new last
  // row) becomes current. Does nothing on an empty list.
  void Delete();

  // Writes a field of the current row and stores it. On an empty list a start row (empty sign and
  // subtotal) is created first.
  void SetCalcTime(const QString& Text);
  void SetSubTotal(const QString& Text);
  void SetPlusMinus(const QString& Text);

  TBookmark Bookmark() const;
  // Makes the remembered row current again; a row that is gone leaves the cursor where it is.
  void GotoBookmark(TBookmark Mark);

  // Between these, changes of fields are gathered and told once, as one range, at the end, and the
  // cursor's moves once, where it stands then. Added and removed lines are told as they happen.
  void BeginUpdate();
  void EndUpdate();

  void SetObserver(TCalcListObserver* Observer) { FObserver = Observer; }

 private:
  struct TEntry {
    TCalcRow Row;
    uint64_t Id;
  };
  TCalcRow& Writable();
  void Changed(int Line);
  void SetCursor(int Line);
  void CursorChanged();

  std::vector<TEntry> FRows;
  bool FPending = false;
  int FCursor = -1;
  uint64_t FNextId = 1;
  int FUpdating = 0;
  int FChangedFirst = -1;
  int FChangedLast = -1;
  bool FCursorMoved = false;
  TCalcListObserver* FObserver = nullptr;
};
