/*
 * Checks two things about TLevelMeter. The first is its static mapping from a decibel level to a
 * count of lit segments and a text, with levels chosen at the edges of segments. The second is its
 * reading of a source, which the checks expect only while the meter is shown; the louder channel's
 * level then appears in its accessible name.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "QtPrinters.h"
#include "widgets/LevelMeter.h"

namespace {

TEST(LevelMeterTest, SegmentsAndTextForALevel) {
  struct TCase {
    double Db;
    int Lit;
    const char* Text;
  };
  // The levels come in pairs across a segment edge. -60 lights none and -59.6 lights one, though
  // both read -60 dB. -20.0009 lights 8 and -19.9 lights 9, so the step at -20 is strict.
  const TCase cases[] = {
      {-INFINITY, 0, "silence"}, {-90.3, 0, "-90 dB"}, {-60, 0, "-60 dB"}, {-59.6, 1, "-60 dB"},
      {-20.0009, 8, "-20 dB"},   {-19.9, 9, "-20 dB"}, {-0.4, 12, "0 dB"}, {0, 12, "0 dB"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Db);
    EXPECT_EQ(TLevelMeter::LitSegments(c.Db), c.Lit);
    EXPECT_EQ(TLevelMeter::LevelText(c.Db), QString::fromLatin1(c.Text));
  }
}

// It reads its source only while it is shown, and names the louder channel's level.
TEST(LevelMeterTest, ReadsItsSourceWhileShown) {
  QWidget window;
  auto* meter = new TLevelMeter(&window);
  int reads = 0;
  meter->SetSource([&reads] {
    ++reads;
    return TLevelMeter::TLevels(-35.2, -12.6);
  });
  meter->hide();
  window.show();
  // Three poll periods while hidden give a meter that wrongly polls time to read at least once.
  QTest::qWait(3 * TLevelMeter::kPollMs);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(meter->accessibleName(), QStringLiteral("Input level silence"));

  meter->show();
  QTRY_VERIFY(reads >= 2);
  // Of -35.2 and -12.6 the louder is -12.6, which reads as -13.
  EXPECT_EQ(meter->accessibleName(), QStringLiteral("Input level -13 dB"));

  window.hide();
  const int shownReads = reads;
  QTest::qWait(3 * TLevelMeter::kPollMs);
  EXPECT_EQ(reads, shownReads);
}

}  // namespace
