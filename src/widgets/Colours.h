#pragma once

#include <QColor>

class QWidget;

// Sets the colour a control's text is drawn in. A colour it already has changes nothing, so callers that
// set it on every tick cost no repaint.
void SetTextColour(QWidget* Control, const QColor& Colour);

// Fills a control's background with a colour of its own.
void SetBackground(QWidget* Control, const QColor& Colour);

// Colours that more than one window or picture uses, each named once.

// The ground of the time editor and the calculator, their keys' boxes and the list's header.
inline constexpr QColor kDarkGround{0x14, 0x17, 0x1B};
// The lit and the shadowed edge of a panel on the dark ground.
inline constexpr QColor kEdgeLight{0x2A, 0x2F, 0x36};
inline constexpr QColor kEdgeShadow{0x07, 0x08, 0x0A};
// The frame of the black boxes that hold the digit displays.
inline constexpr QColor kDisplayBorder{0x3A, 0x3F, 0x47};
// The control panel's background, red 43, green 45, blue 43.
inline constexpr QColor kPanelBackground{0x2B, 0x2D, 0x2B};
// The seven-segment digits a person types; seen through, the spinner's chosen row.
inline constexpr QColor kSegmentBlue{0x0C, 0x53, 0xFA};
// The outline of a key held down and of the spinner's chosen row.
inline constexpr QColor kHeldEdgeBlue{0x2E, 0x8B, 0xFF};
// The clock's remaining time, the seconds page's title and caption.
inline constexpr QColor kLime{0x00, 0xFF, 0x00};
