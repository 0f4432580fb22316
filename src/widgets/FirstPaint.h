#pragma once

#include <functional>

class QWidget;

// Runs Draw once: just before Widget is first painted, or once the program has settled after start-up
// (about a second later), whichever comes first. The pictures of controls that are not on screen yet, or
// not painted yet, then do not hold up the first paint of those that are.
void DrawBeforeFirstPaint(QWidget* Widget, std::function<void()> Draw);
