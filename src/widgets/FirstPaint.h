#pragma once

#include <functional>

class QWidget;

// Runs Draw once: just before Widget is first painted, or once the program has settled after start-up
// (about a second later), whichever comes first. The pictures of controls that are not on screen yet, or
// not painted yet, then do not hold up the first paint of those that are.
void DrawBeforeFirstPaint(QWidget* Widget, std::function<void()> Draw);

// Runs Draw just before Widget is painted after it was shown, and Drop when it is hidden, so that what
// Draw makes (a large picture, say) is held only while Widget is on screen. For pictures of which only
// one at a time is seen, such as the two panels of the control panel.
void DrawWhileShown(QWidget* Widget, std::function<void()> Draw, std::function<void()> Drop);
