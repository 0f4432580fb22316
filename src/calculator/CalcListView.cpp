/*
 * Builds a read-only QTableView for the calculation list. A custom header paints the captions and,
 * from the model's vertical header strings, the row indicator, while a delegate gives every line
 * its blue. SetListModel links the model's cursor reports to FollowCursor, which moves the
 * selection under the FFollowing flag, and passes the selection model's row changes to
 * OnLineSelected only when they come from the user. Column widths are shared out again on every
 * viewport resize, and keys other than navigation keys are ignored so that they travel on to the
 * parent widgets.
 */
#include "calculator/CalcListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include "calculator/CalcListModel.h"
#include "widgets/Colours.h"
#include "widgets/FontFamilies.h"

namespace {

const QColor kGround(0x00, 0x00, 0x40);
const QColor kLine(0x28, 0x28, 0xAC);
const QColor kLineText(0xA4, 0xCD, 0xF2);
const QColor kSelected(0x70, 0xB1, 0xEB);
const QColor kHeaderText(0x70, 0xB1, 0xEB);
const QColor kGrid(0x10, 0x10, 0x60);
// Pixel font sizes: the lines, the captions, and a smaller one for the longer Sub Total caption.
constexpr int kLinePixels = 27;
constexpr int kHeaderPixels = 21;
constexpr int kSubTotalHeaderPixels = 16;

// Every line on its own blue, the selected one in the selection colour.
class TLineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Set after the base call, so this blue replaces any background the base chose.
    Option->backgroundBrush = kLine;
    Option->state &= ~QStyle::State_HasFocus;  // no focus frame: the selection shows the cursor
  }
};

// The captions on the header's dark ground, and the row indicator: a triangle on the current line, a
// star on the pending one.
class TCalcHeader final : public QHeaderView {
 public:
  explicit TCalcHeader(Qt::Orientation Orientation, QWidget* Parent) : QHeaderView(Orientation, Parent) {
    // Clicking an indicator section selects its line; the captions take no clicks.
    setSectionsClickable(Orientation == Qt::Vertical);
    setSectionsMovable(false);
    setHighlightSections(false);
  }

 protected:
  void paintSection(QPainter* Painter, const QRect& Rect, int Section) const override {
    Painter->save();
    Painter->fillRect(Rect, kDarkGround);
    Painter->setPen(kEdgeLight);
    Painter->drawLine(Rect.topRight(), Rect.bottomRight());
    Painter->drawLine(Rect.bottomLeft(), Rect.bottomRight());
    // The model's display text decides what is drawn; without a model the section is only its
    // ground and edges.
    const QString text =
        model() != nullptr ? model()->headerData(Section, orientation()).toString() : QString();
    if (orientation() == Qt::Horizontal) {
      Painter->setFont(PixelFont(kGothicFamily, Section == 2 ? kSubTotalHeaderPixels : kHeaderPixels));
      Painter->setPen(kHeaderText);
      Painter->drawText(Rect, Qt::AlignCenter, text);
    } else if (!text.isEmpty()) {
      // An empty string draws no indicator, "new" the star, and any other text the triangle.
      PaintIndicator(*Painter, QRectF(Rect).center(), text == QLatin1String("new"));
    }
    // Also undoes the antialiasing, pen and brush that PaintIndicator set.
    Painter->restore();
  }

 private:
  static void PaintIndicator(QPainter& Painter, QPointF Centre, bool Pending) {
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(kHeaderText);
    if (Pending) {
      // Three 10-pixel strokes through the centre at 0, 60 and 120 degrees make a six-pointed
      // star.
      Painter.setPen(QPen(kHeaderText, 2.0, Qt::SolidLine, Qt::RoundCap));
      for (int i = 0; i < 3; ++i) {
        Painter.save();
        Painter.translate(Centre);
        Painter.rotate(60.0 * i);
        Painter.drawLine(QPointF(0, -5), QPointF(0, 5));
        Painter.restore();
      }
      return;
    }
    QPainterPath triangle;
    // A triangle pointing right, 7 pixels wide and 12 tall around the centre.
    triangle.moveTo(Centre + QPointF(-3, -6));
    triangle.lineTo(Centre + QPointF(4, 0));
    triangle.lineTo(Centre + QPointF(-3, 6));
    triangle.closeSubpath();
    Painter.drawPath(triangle);
  }
};

}  // namespace

TCalcListView::TCalcListView(QWidget* Parent) : QTableView(Parent) {
  setHorizontalHeader(new TCalcHeader(Qt::Horizontal, this));
  setVerticalHeader(new TCalcHeader(Qt::Vertical, this));
  setItemDelegate(new TLineDelegate(this));

  // No editing, and a single selection that always covers whole lines.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  setDragEnabled(false);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameShape(QFrame::NoFrame);
  setFont(PixelFont(kGothicFamily, kLinePixels));

  QPalette palette = this->palette();
  // The same colours in every group keep the selection visible while the view lacks focus.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, kGround);
    palette.setColor(group, QPalette::Window, kGround);
    palette.setColor(group, QPalette::Text, kLineText);
    palette.setColor(group, QPalette::Highlight, kSelected);
    palette.setColor(group, QPalette::HighlightedText, Qt::black);
  }
  setPalette(palette);
  setGridStyle(Qt::SolidLine);
  // The grid, the corner above the indicators and the header ground beyond the last line.
  setStyleSheet(
      QStringLiteral("QTableView { gridline-color: %1; } QTableCornerButton::section { background: %2; "
                     "border: none; } QHeaderView { background: %2; }")
          .arg(kGrid.name(), kDarkGround.name()));

  QHeaderView* lines = verticalHeader();
  lines->setSectionResizeMode(QHeaderView::Fixed);
  // With the minimum equal to the default, no line can be shorter than 40 pixels.
  lines->setMinimumSectionSize(kLineHeight);
  lines->setDefaultSectionSize(kLineHeight);
  lines->setFixedWidth(kIndicatorWidth);
  QHeaderView* captions = horizontalHeader();
  captions->setSectionResizeMode(QHeaderView::Fixed);
  captions->setFixedHeight(kLineHeight);
  captions->setMinimumSectionSize(1);

  // Qt selects the line on the press, so OnCellClick is called after any OnLineSelected.
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && OnCellClick) {
      OnCellClick(index.row(), static_cast<TCalcColumn>(index.column()));
    }
  });
}

TCalcListView::~TCalcListView() = default;

void TCalcListView::SetListModel(TCalcListModel* Model) {
  setModel(Model);
  // Replaces any earlier handler: only one view follows the model's cursor.
  Model->OnCursorMoved = [this](int line) { FollowCursor(line); };
  // setModel creates a new selection model, so the connection has to be made after it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, Model](const QModelIndex& current, const QModelIndex&) {
            // Moves made by FollowCursor and those Qt makes while rows are added or removed are
            // not the user's, and are not passed on.
            if (!FFollowing && !Model->Restructuring() && current.isValid() && OnLineSelected) {
              OnLineSelected(current.row());
            }
          });
  // Fitted once here; later viewport resizes fit again.
  FitColumns();
}

// The selection shows the list's cursor; moving it here is no selection by the user.
void TCalcListView::FollowCursor(int Line) {
  FFollowing = true;
  if (Line < 0 || model() == nullptr) {
    selectionModel()->clear();
  } else {
    // Keeps the current column, or takes 0 when there is no current index (column -1).
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex target = model()->index(Line, column);
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
  }
  FFollowing = false;
}

void TCalcListView::FitColumns() {
  int total = 0;
  for (const int width : kDesignWidths) {
    total += width;
  }
  const int available = viewport()->width();
  int given = 0;
  for (int column = 0; column < 3; ++column) {
    // The last column takes the remainder, so truncation leaves no gap. With 474 pixels and a
    // total of 494: 474*56/494 = 53, 474*252/494 = 241, and the last gets 474-294 = 180.
    const int width = column == 2 ? available - given : available * kDesignWidths[column] / total;
    horizontalHeader()->resizeSection(column, width);
    given += width;
  }
}

// The viewport narrows when the scroll bar comes: the columns keep sharing what is left.
bool TCalcListView::viewportEvent(QEvent* Event) {
  if (Event->type() == QEvent::Resize) {
    FitColumns();
  }
  return QTableView::viewportEvent(Event);
}

// The arrow and paging keys move the selection; every other key goes to the window, whose digits
// press the keypad.
void TCalcListView::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      QTableView::keyPressEvent(Event);
      return;
    default:
      // Ignored events are passed on to the parent widget.
      Event->ignore();
  }
}
