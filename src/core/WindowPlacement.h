#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

// What a window's place is when the settings file lacks one of its two keys.
enum class TMissingKey {
  TakesZero,      // the missing key reads as 0, as every key of the file does
  CentresWindow,  // unless both keys are given, the window opens centred on the primary screen
};

// Whether a window of OuterSize at Place shows enough of itself on one of Screens to be seen and
// dragged back: a piece of at least 50 x 50 pixels (all of it, where it is smaller) on one screen. Any
// int values, 2147483647 included, are judged without overflow.
bool ShowsOnScreens(QPoint Place, QSize OuterSize, const QList<QRect>& Screens);

// The place a window of OuterSize takes from its two settings keys (nothing where a key is missing or no
// integer): the keys as read while the window shows on some screen, negative values on a monitor left of
// or above the primary included. A place that would leave it (almost) wholly off every screen (a file
// from a larger desk, a value beyond any screen) gives the default place instead: centred on Primary,
// or Primary's top-left corner.
QPoint ChooseWindowPlace(std::optional<int32_t> Left, std::optional<int32_t> Top, QSize OuterSize,
                         TMissingKey Missing, const QList<QRect>& Screens, QRect Primary);
