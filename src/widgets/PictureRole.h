#pragma once

#include <functional>

class QPixmap;

// The pictures a picture button may show: at rest, latched down, pressed, disabled.
enum class TPictureRole { Normal, Locked, Pushed, Disabled };

// Draws a button's picture for a role when it is first shown; a null picture where the button has none.
using TPictureMaker = std::function<QPixmap(TPictureRole Role)>;
