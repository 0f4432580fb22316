/*
 * Shows two channel levels as columns of segments, read from a level source while the widget is
 * visible. showEvent reads the source at once and starts a coarse timer, timerEvent passes each
 * reading to SetLevels, and hideEvent stops the timer. SetLevels repaints only when a channel's
 * count of lit segments changes. It renames the widget only when the louder channel's text
 * changes; Rename then builds the accessible name and tooltip from that text and the mark.
 */
#include "widgets/LevelMeter.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kFloorDb = -60.0;
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// The colour follows the segment's top edge: segment 9 tops at -10 dB and is amber, segment 7 tops
// at -20 dB and is green, and segments 10 and 11 are red. An unlit segment uses a much darker
// shade of the same colour.
QColor SegmentColour(int Segment, bool Lit) {
  // Segment 0 at the foot; each covers 5 dB up to its top edge.
  const double top = kFloorDb + 5.0 * (Segment + 1);
  const QColor colour = top > -6.0    ? QColor(0xE5, 0x39, 0x35)
                        : top > -18.0 ? QColor(0xF5, 0xB0, 0x2E)
                                      : QColor(0x3D, 0xD6, 0x5A);
  return Lit ? colour : colour.darker(520);
}

}  // namespace

TLevelMeter::TLevelMeter(QWidget* Parent) : QWidget(Parent), FLevels(kSilence, kSilence) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  FText = LevelText(kSilence);
  Rename();
}

void TLevelMeter::Rename() {
  QString name = QStringLiteral("Input level ") + FText;
  if (FMark) {
    name += QStringLiteral(", armed at ") + LevelText(*FMark);
  }
  setAccessibleName(name);
  setToolTip(name);
}

void TLevelMeter::SetMark(std::optional<double> Db) {
  if (Db == FMark) {
    return;
  }
  FMark = Db;
  Rename();
  update();
}

int TLevelMeter::LitSegments(double Db) {
  // The negated comparison also returns 0 for NaN.
  if (!(Db > kFloorDb)) {  // also silence
    return 0;
  }
  // Rounds up the number of 5 dB steps above the floor, so -22 dB gives 38 / 5 = 7.6 and lights 8
  // segments. The tiny subtraction keeps an exact step such as -20 dB at 8 rather than letting
  // rounding error push it to 9. Levels above 0 dB stay capped at kSegments.
  return std::min(kSegments, static_cast<int>(std::ceil((Db - kFloorDb) / 5.0 - 1e-9)));
}

QString TLevelMeter::LevelText(double Db) {
  if (std::isinf(Db) && Db < 0) {
    return QStringLiteral("silence");
  }
  return QStringLiteral("%1 dB").arg(std::lround(Db));
}

void TLevelMeter::SetLevels(TLevels Levels) {
  // A change inside a segment needs no repaint, so redraw is decided from the segment counts
  // before FLevels is overwritten.
  const bool redraw = LitSegments(Levels.first) != LitSegments(FLevels.first) ||
                      LitSegments(Levels.second) != LitSegments(FLevels.second);
  FLevels = Levels;
  const QString text = LevelText(std::max(Levels.first, Levels.second));
  if (text != FText) {
    FText = text;
    Rename();
  }
  if (redraw) {
    update();
  }
}

void TLevelMeter::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const int lit[] = {LitSegments(FLevels.first), LitSegments(FLevels.second)};
  const qreal columnWidth = width() / 2.0;
  const qreal pitch = static_cast<qreal>(height()) / kSegments;
  for (int channel = 0; channel < 2; ++channel) {
    for (int segment = 0; segment < kSegments; ++segment) {
      // Segment 0 sits at the foot, and each cell keeps a one-pixel gap on every side.
      const QRectF cell(channel * columnWidth + 1, height() - (segment + 1) * pitch + 1, columnWidth - 2,
                        pitch - 2);
      painter.fillRect(cell, SegmentColour(segment, segment < lit[channel]));
    }
  }
  if (FMark) {
    // This is the fraction of the height that lies above the foot. With a height of 120, a mark at
    // -30 dB gives 0.5 and a line at y 60; a mark below -60 dB sits at the foot and one above 0 dB
    // at the top.
    const double above = std::clamp((*FMark - kFloorDb) / -kFloorDb, 0.0, 1.0);
    // Clamped to height - 2 so that the two-pixel line stays inside the widget at the foot.
    const int y = std::clamp(static_cast<int>(std::lround(height() * (1.0 - above))), 0, height() - 2);
    painter.fillRect(QRect(0, y, width(), 2), Qt::white);
  }
}

void TLevelMeter::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // Reads at once so that the meter does not show old levels until the first tick.
  if (FSource) {
    SetLevels(FSource());
  }
  FPoll.start(kPollMs, Qt::CoarseTimer, this);
}

void TLevelMeter::hideEvent(QHideEvent* Event) {
  FPoll.stop();
  QWidget::hideEvent(Event);
}

void TLevelMeter::timerEvent(QTimerEvent* Event) {
  if (Event->timerId() == FPoll.timerId() && FSource) {
    SetLevels(FSource());
    return;
  }
  QWidget::timerEvent(Event);
}
