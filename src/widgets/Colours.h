#pragma once

#include <QColor>

class QWidget;

// Sets the colour a control's text is drawn in. A colour it already has changes nothing, so callers that
// set it on every tick cost no repaint.
void SetTextColour(QWidget* Control, const QColor& Colour);

// Fills a control's background with a colour of its own.
void SetBackground(QWidget* Control, const QColor& Colour);
