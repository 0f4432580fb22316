/*
 * Decides where a window opens. ChooseWindowPlace takes the two settings keys and falls back to
 * the primary screen's centre or top-left corner. It keeps the read place only when ShowsOnScreens
 * finds enough of the window overlapping a single screen. All overlap arithmetic runs in 64 bits,
 * so edges past the int range do not wrap.
 */
#include "core/WindowPlacement.h"

#include <algorithm>

namespace {

constexpr int64_t kMinShown = 50;

QPoint CentredIn(QRect Area, QSize OuterSize) {
  return Area.topLeft() +
         QPoint((Area.width() - OuterSize.width()) / 2, (Area.height() - OuterSize.height()) / 2);
}

// The length of the overlap of [Start, Start + Length) and [OtherStart, OtherStart + OtherLength).
int64_t Overlap(int64_t Start, int64_t Length, int64_t OtherStart, int64_t OtherLength) {
  // The result is negative when the ranges lie apart, and that never meets the positive wanted
  // length.
  return std::min(Start + Length, OtherStart + OtherLength) - std::max(Start, OtherStart);
}

}  // namespace

bool ShowsOnScreens(QPoint Place, QSize OuterSize, const QList<QRect>& Screens) {
  // A zero or negative size counts as one pixel, so the wanted piece is at least 1 and an empty
  // window still needs to touch a screen.
  const int64_t width = std::max(OuterSize.width(), 1);
  const int64_t height = std::max(OuterSize.height(), 1);
  const int64_t wantedWidth = std::min(kMinShown, width);
  const int64_t wantedHeight = std::min(kMinShown, height);
  return std::any_of(Screens.begin(), Screens.end(), [&](const QRect& screen) {
    return Overlap(Place.x(), width, screen.x(), screen.width()) >= wantedWidth &&
           Overlap(Place.y(), height, screen.y(), screen.height()) >= wantedHeight;
  });
}

QPoint ChooseWindowPlace(std::optional<int32_t> Left, std::optional<int32_t> Top, QSize OuterSize,
                         TMissingKey Missing, const QList<QRect>& Screens, QRect Primary) {
  const QPoint fallback = Missing == TMissingKey::CentresWindow && Primary.isValid()
                              ? CentredIn(Primary, OuterSize)
                              : Primary.topLeft();
  if (Missing == TMissingKey::CentresWindow && !(Left && Top)) {
    return fallback;
  }
  const QPoint place(Left.value_or(0), Top.value_or(0));
  // With no screens known, the read place is kept as it is.
  return Screens.isEmpty() || ShowsOnScreens(place, OuterSize, Screens) ? place : fallback;
}
