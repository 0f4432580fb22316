#include "core/WindowPlacement.h"

#include <gtest/gtest.h>

#include <limits>

#include "QtPrinters.h"

namespace {

// A desk of two monitors: the primary at the origin and a smaller one to its left, set lower.
const QRect kPrimary{0, 0, 1920, 1080};
const QRect kLeftMonitor{-1280, 56, 1280, 1024};
const QList<QRect> kScreens{kPrimary, kLeftMonitor};
constexpr QSize kWindow{300, 320};
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(WindowPlacementTest, PlacesOnSomeScreenStayAndPlacesOffEveryScreenTakeTheDefault) {
  struct TCase {
    int32_t Left;
    int32_t Top;
    QPoint Expected;
  };
  const QPoint zero(0, 0);
  const TCase cases[] = {
      {100, 100, {100, 100}},      // on the primary
      {-1000, 200, {-1000, 200}},  // on the monitor to the left
      {-1280, 0, {-1280, 0}},      // above the left monitor's top, most of it on it
      {-20, -7, {-20, -7}},        // partly off the primary, as a window may be dragged
      {1870, 100, {1870, 100}},    // 50 pixels still on the primary
      {1871, 100, zero},           // 49 pixels: almost wholly off
      {100, 1030, {100, 1030}},    // 50 pixels above the bottom edge
      {100, 1031, zero},           //
      {100, -300, zero},           // 20 pixels below the top edge
      {-1560, 200, zero},          // 20 pixels on the left monitor
      {-1530, 200, {-1530, 200}},  // 50 on the left monitor
      {3000, 2000, zero},          // a file from a larger desk
      {40000, 100, zero},          // beyond X11's 16-bit coordinates
      {kMax, kMax, zero},          // no overflow at the ends of the range
      {kMin, kMin, zero},          //
      {kMax - 100, 100, zero},     //
      {-1000, 1500, zero},         // below the left monitor
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Left << ", " << c.Top);
    EXPECT_EQ(ChooseWindowPlace(c.Left, c.Top, kWindow, TMissingKey::TakesZero, kScreens, kPrimary),
              c.Expected);
  }
}

TEST(WindowPlacementTest, MissingKeysTakeZeroOrCentreTheWindow) {
  struct TCase {
    std::optional<int32_t> Left;
    std::optional<int32_t> Top;
    TMissingKey Missing;
    QPoint Expected;
  };
  const QPoint centre(810, 380);
  const TCase cases[] = {
      {500, std::nullopt, TMissingKey::TakesZero, {500, 0}},
      {std::nullopt, 300, TMissingKey::TakesZero, {0, 300}},
      {std::nullopt, std::nullopt, TMissingKey::TakesZero, {0, 0}},
      {40, 50, TMissingKey::CentresWindow, {40, 50}},
      {-1000, 200, TMissingKey::CentresWindow, {-1000, 200}},
      {40, std::nullopt, TMissingKey::CentresWindow, centre},
      {std::nullopt, std::nullopt, TMissingKey::CentresWindow, centre},
      {kMax, kMax, TMissingKey::CentresWindow, centre},
      {3000, 2000, TMissingKey::CentresWindow, centre},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Left.value_or(-1) << ", " << c.Top.value_or(-1));
    EXPECT_EQ(ChooseWindowPlace(c.Left, c.Top, kWindow, c.Missing, kScreens, kPrimary), c.Expected);
  }
}

TEST(WindowPlacementTest, SmallWindowsNeedOnlyShowWhole) {
  EXPECT_TRUE(ShowsOnScreens({1900, 0}, {20, 20}, kScreens));
  EXPECT_FALSE(ShowsOnScreens({1901, 0}, {20, 20}, kScreens));
  EXPECT_FALSE(ShowsOnScreens({0, 0}, {300, 320}, {}));
}

}  // namespace
