/*
 * Keeps the calculator's rows in a vector, each tagged with an id from an ever-growing counter,
 * plus a cursor index and a flag marking the last line as pending. Structural changes are told to
 * the observer as they happen. Field changes and cursor moves go through Changed and
 * CursorChanged, which either tell the observer at once or, between BeginUpdate and EndUpdate,
 * gather a line range and a moved flag for the outermost EndUpdate to report. Every cursor move
 * and field write calls Post, so a pending row never survives a move of the cursor.
 */
#include "calculator/CalcList.h"

#include <algorithm>
#include <utility>

void TCalcList::Append(const TCalcRow& Row) {
  // Storing the earlier pending row first reports its line as changed before the new line appears.
  Post();
  const int line = LineCount();
  if (FObserver != nullptr) {
    FObserver->LinesAboutToBeAdded(line, line);
  }
  FRows.push_back({Row, FNextId++});
  FPending = true;
  if (FObserver != nullptr) {
    FObserver->LinesAdded();
  }
  // From an empty list the cursor goes from -1 to 0; otherwise it moves to the new last line.
  SetCursor(line);
}

void TCalcList::Post() {
  if (FPending) {
    FPending = false;
    Changed(LineCount() - 1);  // its line no longer shows as pending
  }
}

void TCalcList::First() {
  if (!FRows.empty()) {
    Post();
    SetCursor(0);
  }
}

void TCalcList::Last() {
  if (!FRows.empty()) {
    Post();
    SetCursor(LineCount() - 1);
  }
}

void TCalcList::Next() {
  if (!FRows.empty()) {
    Post();
    // On the last line the clamp gives the same line, and SetCursor then reports nothing.
    SetCursor(std::min(FCursor + 1, LineCount() - 1));
  }
}

void TCalcList::MoveTo(int Line) {
  if (Line >= 0 && Line < LineCount()) {
    Post();
    SetCursor(Line);
  }
}

void TCalcList::Delete() {
  if (FRows.empty()) {
    return;
  }
  // The pending row is always the current one, at the end.
  const int line = FPending ? LineCount() - 1 : FCursor;
  if (FObserver != nullptr) {
    FObserver->LinesAboutToBeRemoved(line, line);
  }
  // Whichever line was removed, no row is pending afterwards, since a pending row is always the
  // one removed.
  FRows.erase(FRows.begin() + line);
  FPending = false;
  if (FObserver != nullptr) {
    FObserver->LinesRemoved();
  }
  // Lines gathered for a later change report may have moved; report from the removed line on.
  if (FChangedFirst > line) {
    FChangedFirst = line;
  }
  FChangedLast = std::min(FChangedLast, LineCount() - 1);
  if (FChangedFirst > FChangedLast) {
    FChangedFirst = FChangedLast = -1;
  }
  // The same number may now name another row: the observer is told either way.
  FCursor = std::min(line, LineCount() - 1);
  CursorChanged();
}

TCalcRow& TCalcList::Writable() {
  if (FRows.empty()) {
    // The blank row is appended pending and current, so the write below lands on it.
    Append(TCalcRow{QString(), QString(), QString()});
  }
  return FRows.at(static_cast<size_t>(FCursor)).Row;
}

void TCalcList::SetCalcTime(const QString& Text) {
  Writable().CalcTime = Text;
  // Changed comes before Post, so a pending row's line is reported as written, then as stored.
  Changed(FCursor);
  Post();
}

void TCalcList::SetSubTotal(const QString& Text) {
  Writable().SubTotal = Text;
  Changed(FCursor);
  Post();
}

void TCalcList::SetPlusMinus(const QString& Text) {
  Writable().PlusMinus = Text;
  Changed(FCursor);
  Post();
}

TCalcList::TBookmark TCalcList::Bookmark() const {
  // An empty list gives 0, which no row carries because ids start at 1 and are never reused.
  return FCursor < 0 ? 0 : FRows.at(static_cast<size_t>(FCursor)).Id;
}

void TCalcList::GotoBookmark(TBookmark Mark) {
  const auto found =
      std::find_if(FRows.begin(), FRows.end(), [Mark](const TEntry& entry) { return entry.Id == Mark; });
  if (found != FRows.end()) {
    MoveTo(static_cast<int>(found - FRows.begin()));
  }
}

void TCalcList::BeginUpdate() {
  ++FUpdating;
}

void TCalcList::EndUpdate() {
  // An unmatched EndUpdate does nothing; with two nested BeginUpdate calls only the second
  // EndUpdate reports.
  if (FUpdating == 0 || --FUpdating > 0) {
    return;
  }
  if (FChangedFirst >= 0) {
    const int first = std::exchange(FChangedFirst, -1);
    const int last = std::exchange(FChangedLast, -1);
    if (FObserver != nullptr) {
      FObserver->LinesChanged(first, last);
    }
  }
  if (std::exchange(FCursorMoved, false) && FObserver != nullptr) {
    FObserver->CursorMoved(FCursor);
  }
}

void TCalcList::Changed(int Line) {
  if (FUpdating > 0) {
    FChangedFirst = FChangedFirst < 0 ? Line : std::min(FChangedFirst, Line);
    FChangedLast = std::max(FChangedLast, Line);
  } else if (FObserver != nullptr) {
    FObserver->LinesChanged(Line, Line);
  }
}

void TCalcList::SetCursor(int Line) {
  if (Line != FCursor) {
    FCursor = Line;
    CursorChanged();
  }
}

void TCalcList::CursorChanged() {
  if (FUpdating > 0) {
    // Only a flag is kept, so the line reported at the end is wherever the cursor then stands.
    FCursorMoved = true;
  } else if (FObserver != nullptr) {
    FObserver->CursorMoved(FCursor);
  }
}
