#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class TPictureButton;
class TTouchButton;

// Controls that both pages of the calculator (and its window) are made of.

// The title bar across the top of a page: its name in a colour of its own.
QLabel* NewPageTitle(QWidget* Parent, const QString& Text, const QColor& Colour, int Width);

// A touch key with a caption in the font of the calculator's keys.
TTouchButton* NewCalcKey(QWidget* Parent, const QString& Caption, int Pixels, const QRect& Place);

// A page switch: a plain dark rounded picture with the caption drawn over it by the button.
TPictureButton* NewSwitchKey(QWidget* Parent, const QString& Caption, const QRect& Place);
void SetCaptionColour(TPictureButton* Key, const QColor& Colour);
QColor CaptionColour(const TPictureButton* Key);

// A text in a font and colour, placed and sized.
QLabel* NewCalcText(QWidget* Parent, const QString& Text, const QFont& Font, const QColor& Colour,
                    const QRect& Place, Qt::Alignment Alignment);

// A black box (the displays' ground).
QWidget* NewBlackBox(QWidget* Parent, const QRect& Place);
