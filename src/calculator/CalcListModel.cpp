/*
 * Presents a TCalcList to Qt views by registering itself as the list's observer and turning each
 * callback into the matching model signals, one table row per list line. It holds the list by
 * reference and unregisters in its destructor, so the list must outlive it. FIndicated remembers
 * which line's vertical header shows the cursor, so that a move repaints both the old and the new
 * section.
 */
#include "calculator/CalcListModel.h"

TCalcListModel::TCalcListModel(TCalcList& List, QObject* Parent) : QAbstractTableModel(Parent), FList(List) {
  // From here on, every change of the list reaches this model.
  FList.SetObserver(this);
  FIndicated = FList.Cursor();
}

TCalcListModel::~TCalcListModel() {
  FList.SetObserver(nullptr);
}

int TCalcListModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FList.LineCount();
}

int TCalcListModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : kColumns;
}

QVariant TCalcListModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= FList.LineCount()) {
    return {};
  }
  const TCalcRow& row = FList.Line(Index.row());
  switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      switch (Index.column()) {
        case 0:
          return row.PlusMinus;
        case 1:
          return row.CalcTime;
        case 2:
          return row.SubTotal;
        default:
          return {};
      }
    case Qt::TextAlignmentRole:
      // Sub Total is right-aligned; the sign and TIME are centred.
      return Index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    default:
      return {};
  }
}

QVariant TCalcListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole) {
    return {};
  }
  if (Orientation == Qt::Horizontal) {
    static const char* const kCaptions[] = {"", "TIME", "Sub Total"};
    return Section >= 0 && Section < kColumns ? QString::fromLatin1(kCaptions[Section]) : QVariant();
  }
  // The pending line is also the cursor's line, and this check makes "new" win over "current"; the
  // view picks its indicator from these strings.
  if (FList.IsPendingLine(Section)) {
    return QStringLiteral("new");
  }
  return Section == FList.Cursor() ? QStringLiteral("current") : QString();
}

Qt::ItemFlags TCalcListModel::flags(const QModelIndex& Index) const {
  return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TCalcListModel::LinesAboutToBeAdded(int First, int Last) {
  // The flag stays up until LinesAdded, so the view can ignore the selection moves Qt makes while
  // rows are inserted.
  FRestructuring = true;
  beginInsertRows(QModelIndex(), First, Last);
}

void TCalcListModel::LinesAdded() {
  endInsertRows();
  FRestructuring = false;
}

void TCalcListModel::LinesAboutToBeRemoved(int First, int Last) {
  FRestructuring = true;
  beginRemoveRows(QModelIndex(), First, Last);
}

void TCalcListModel::LinesRemoved() {
  endRemoveRows();
  FRestructuring = false;
  // A removed last line leaves the remembered line past the end; it is forgotten.
  if (FIndicated >= FList.LineCount()) {
    FIndicated = -1;
  }
}

void TCalcListModel::LinesChanged(int First, int Last) {
  emit dataChanged(index(First, 0), index(Last, kColumns - 1));
  // Stored and pending state show in the vertical header, so its sections are refreshed too.
  emit headerDataChanged(Qt::Vertical, First, Last);
}

void TCalcListModel::CursorMoved(int Line) {
  const int before = std::exchange(FIndicated, Line);
  for (const int line : {before, Line}) {
    if (line >= 0 && line < FList.LineCount()) {
      emit headerDataChanged(Qt::Vertical, line, line);
    }
  }
  if (OnCursorMoved) {
    OnCursorMoved(Line);
  }
}
