/*
 * Checks the key pictures for each glyph: the maker must give normal and pushed pictures that
 * differ, and a locked or disabled picture only where the key's kind has one, a missing one coming
 * back null. TIME CALC's locked picture must equal its pushed one.
 */
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "assets/PanelPictures.h"

namespace {

// Which pictures a key has: latching keys all four, momentary ones no locked picture (TIME CALC's is its
// pushed one), the direction keys no disabled one.
TEST(KeyPictureTest, EachKeyHasThePicturesOfItsKind) {
  struct TCase {
    TKeyGlyph Glyph;
    bool Locked;
    bool Disabled;
  };
  const TCase cases[] = {
      {TKeyGlyph::Standby, true, true},  {TKeyGlyph::Time, true, true},
      {TKeyGlyph::CountUp, true, false}, {TKeyGlyph::CountDown, true, false},
      {TKeyGlyph::Reset, false, true},   {TKeyGlyph::TimeSet, false, true},
      {TKeyGlyph::TimeCalc, true, true}, {TKeyGlyph::ClearList, false, true},
      {TKeyGlyph::Plain, false, true},
  };
  const QSize size(64, 48);
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Glyph));
    const TPictureMaker make = KeyPictureMaker(c.Glyph, size, 1.0);
    EXPECT_FALSE(make(TPictureRole::Normal).isNull());
    EXPECT_FALSE(make(TPictureRole::Pushed).isNull());
    EXPECT_EQ(!make(TPictureRole::Locked).isNull(), c.Locked);
    EXPECT_EQ(!make(TPictureRole::Disabled).isNull(), c.Disabled);
    // QPixmap has no equality operator, so the pixels are compared as images.
    EXPECT_NE(make(TPictureRole::Normal).toImage(), make(TPictureRole::Pushed).toImage());
  }
  const TPictureMaker calc = KeyPictureMaker(TKeyGlyph::TimeCalc, size, 1.0);
  EXPECT_EQ(calc(TPictureRole::Locked).toImage(), calc(TPictureRole::Pushed).toImage());
  // The third argument scales the picture: 64x48 at 2.0 comes out 128x96.
  EXPECT_EQ(KeyPicture(TKeyGlyph::Start, size, 2.0, TPictureRole::Normal).size(), size * 2);
}

}  // namespace
