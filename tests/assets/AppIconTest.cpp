#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "assets/FacePictures.h"

namespace {

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintAppIcon(painter, size);
  return image;
}

// The pixel on the middle of the ring at a clock angle (degrees clockwise from 12 o'clock); the angles
// tested lie in the middle of a segment, not in a gap.
QColor OnRing(const QImage& icon, double clockDegrees) {
  const double size = icon.width();
  const double radius = 111.5 * size * 15.0 / 16.0 / 258.0;
  const double radians = clockDegrees * std::numbers::pi / 180.0;
  const int x = static_cast<int>(size / 2 + radius * std::sin(radians));
  const int y = static_cast<int>(size / 2 - radius * std::cos(radians));
  return icon.pixelColor(x, y);
}

bool Lit(const QColor& colour) {
  return colour.blue() - colour.red() > 60;
}

class AppIconTest : public ::testing::TestWithParam<int> {};

// Every size: a round icon on a transparent ground, its ring lit from 12 o'clock clockwise over three
// quarters (small sizes draw it as one arc, the others as segments).
TEST_P(AppIconTest, RoundFaceWithThreeQuartersOfTheRingLit) {
  const int size = GetParam();
  const QImage icon = Icon(size);
  EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(icon.pixelColor(size - 1, size - 1).alpha(), 0);
  EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255);
  for (const double lit : {9.0, 93.0, 183.0, 261.0}) {
    EXPECT_TRUE(Lit(OnRing(icon, lit))) << size << " px at " << lit << " degrees";
  }
  for (const double dark : {285.0, 315.0, 345.0}) {
    EXPECT_FALSE(Lit(OnRing(icon, dark))) << size << " px at " << dark << " degrees";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconTest, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

}  // namespace
