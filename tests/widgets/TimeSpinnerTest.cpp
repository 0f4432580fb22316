/*
 * Checks a three-column time spinner: direct writes are range-checked and never raise the change
 * event, turns wrap within each column's range and do raise it, and wheel, click and drag act on
 * the column under the pointer. The fixture records each event's column and value in order for
 * comparison.
 */
#include "widgets/TimeSpinner.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TChange {
  int Column;
  double Value;
  friend bool operator==(const TChange&, const TChange&) = default;
};

class TimeSpinnerTest : public ::testing::Test {
 protected:
  TimeSpinnerTest() {
    FSpinner.resize(285, 171);
    // Records every event; the sender check confirms the spinner passes itself.
    FSpinner.OnSelectedValueChanged = [this](QObject* sender, int column, int, double value,
                                             TSpinnerRangeType) {
      EXPECT_EQ(sender, &FSpinner);
      FChanges.push_back({column, value});
    };
  }

  TTimeSpinner FSpinner{nullptr};
  std::vector<TChange> FChanges;
};

TEST_F(TimeSpinnerTest, WritesOutsideTheRangeOrEqualAreIgnoredAndNoWriteRaisesTheEvent) {
  // Hours accept 0 to 23, minutes and seconds 0 to 59, so 24, -1 and 60 are dropped.
  FSpinner.SetValue(0, 23);
  FSpinner.SetValue(0, 24);
  FSpinner.SetValue(1, -1);
  FSpinner.SetValue(2, 60);
  FSpinner.SetValue(2, 59);
  FSpinner.SetValue(2, 59);
  EXPECT_EQ(FSpinner.Value(0), 23);
  EXPECT_EQ(FSpinner.Value(1), 0);
  EXPECT_EQ(FSpinner.Value(2), 59);
  EXPECT_TRUE(FChanges.empty());
}

TEST_F(TimeSpinnerTest, TurningWrapsAroundAndReportsTheColumnAndValue) {
  FSpinner.SetValue(0, 23);
  FSpinner.Turn(0, 1);
  FSpinner.Turn(1, -1);
  // 61 steps on a 60-value column wrap 0 to 1.
  FSpinner.Turn(2, 61);
  EXPECT_EQ(FChanges, (std::vector<TChange>{{0, 0}, {1, 59}, {2, 1}}));
  EXPECT_EQ(FSpinner.accessibleName(), QStringLiteral("00:59:01"));
}

TEST_F(TimeSpinnerTest, WheelDragAndClickTurnTheColumnUnderThePointer) {
  // x = 150 of width 285 falls in the middle third, the minutes column.
  QWheelEvent down(QPointF(150, 80), QPointF(150, 80), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&FSpinner, &down);  // the minutes column, one notch down: the next value
  QTest::mouseClick(&FSpinner, Qt::LeftButton, {}, QPoint(240, 160));  // the seconds two rows below: +2
  // The hours dragged up by two rows.
  QTest::mousePress(&FSpinner, Qt::LeftButton, {}, QPoint(40, 120));
  QTest::mouseMove(&FSpinner, QPoint(40, 100));
  // Rows are 171 / 5 = 34 pixels, so this ends 70 pixels up, just past two rows.
  QTest::mouseMove(&FSpinner, QPoint(40, 120 - 2 * 171 / 5 - 2));
  QTest::mouseRelease(&FSpinner, Qt::LeftButton, {}, QPoint(40, 120 - 2 * 171 / 5 - 2));
  EXPECT_EQ(FChanges, (std::vector<TChange>{{1, 1}, {2, 2}, {0, 2}}));
}

}  // namespace
