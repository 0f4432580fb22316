#include "widgets/FitText.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "widgets/FontFamilies.h"

namespace {

// The sizes the windows' displays are set in, pinned for the fonts the program installs; a change of the
// search shows here as another size.
TEST(FitTextTest, LargestFittingSizes) {
  struct TCase {
    const char* Text;
    int Width;
    int MaxPixels;
    int MinPixels;
    TFitSearch Search;
    int Pixels;
  };
  constexpr auto scaled = TFitSearch::NearScaledSize;
  constexpr auto every = TFitSearch::FromLargest;
  const TCase cases[] = {
      // The keypad's display: 291 wide (the editor's and the calculator's), 24 of it for the sides.
      {"88:88:88", 291 - 24, 60, 13, scaled, 50},
      {"88:88:88", 341 - 24, 60, 13, scaled, 59},
      {"88:88:88", 342 - 24, 60, 13, scaled, 60},  // fits at the largest size
      {"88:88:88", 200 - 24, 60, 13, scaled, 33},
      {"88:88:88", 100 - 24, 60, 13, scaled, 14},
      {"88:88:88", 0, 60, 13, scaled, 13},  // fits at none: the smallest
      // The calculator's seconds page: the typed seconds and the time they make.
      {"88888", 261 - 16, 60, 13, every, 60},
      {"88888", 150, 60, 13, every, 36},
      {"88:88:88", 232 - 16, 60, 13, every, 40},
      {"88:88:88", 100, 60, 13, every, 18},
      {"88:88:88", 10, 60, 13, every, 13},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " in " << c.Width);
    const QFont font = LargestFittingFont(PixelFont(kSevenSegmentFamily, 12), QString::fromLatin1(c.Text),
                                          c.Width, c.MaxPixels, c.MinPixels, c.Search);
    EXPECT_EQ(font.pixelSize(), c.Pixels);
    EXPECT_EQ(font.family(), kSevenSegmentFamily);
  }
}

// Starting near the size scaled down from the largest finds the size that trying every size finds.
TEST(FitTextTest, ScaledStartFindsTheSizeOfTheFullSearch) {
  const QString widest = QStringLiteral("88:88:88");
  for (int width = 0; width <= 400; width += 3) {
    SCOPED_TRACE(width);
    EXPECT_EQ(
        LargestFittingFont(PixelFont(kSevenSegmentFamily, 12), widest, width, 60, 13,
                           TFitSearch::NearScaledSize)
            .pixelSize(),
        LargestFittingFont(PixelFont(kSevenSegmentFamily, 12), widest, width, 60, 13, TFitSearch::FromLargest)
            .pixelSize());
  }
}

// A label's text keeps 2 pixels of its width free and gets no smaller than 9 pixels.
TEST(FitTextTest, LabelsFitTheirWidth) {
  struct TCase {
    QStringView Family;
    bool Bold;
    int LabelWidth;
    int MaxPixels;
    const char* Text;
    int Pixels;
  };
  const TCase cases[] = {
      // The calculator's answer and its seconds.
      {kSerifFamily, false, 164, 40, "00:00:00", 40},
      {kSerifFamily, false, 164, 40, "123:45:67", 39},
      {kSerifFamily, false, 164, 40, "-1234:56:78", 33},
      {kSerifFamily, false, 164, 40, "-99999:59:59", 30},
      {kSerifFamily, false, 20, 40, "00:00:00", 9},
      {kSerifFamily, false, 160, 27, "(-12345 sec)", 27},
      {kSerifFamily, false, 160, 27, "(123456789 sec)", 23},
      // The control panel's target time.
      {kSansFamily, true, 175, 40, "00:00:00", 40},
      {kSansFamily, true, 175, 40, "123:45:67", 37},
      {kSansFamily, true, 175, 40, "-1234:56:78", 31},
      {kSansFamily, true, 175, 40, "-99999:59:59", 28},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " in " << c.LabelWidth);
    QLabel label;
    label.setFont(PixelFont(c.Family, 12, c.Bold));
    label.resize(c.LabelWidth, 40);
    const QString text = QString::fromLatin1(c.Text);
    FitText(&label, text, c.MaxPixels);
    EXPECT_EQ(label.font().pixelSize(), c.Pixels);
    EXPECT_EQ(label.font().bold(), c.Bold);
    EXPECT_EQ(label.text(), text);
  }
}

}  // namespace
