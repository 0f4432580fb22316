#pragma once

#include <QPixmap>
#include <QSize>

#include "widgets/PictureRole.h"

// The key pictures of the control panel and the time calculator, drawn at a device pixel ratio.

// What a key shows. The last four are the time calculator's: the word クリア, a minus sign over 行削除, a
// plus sign over 行追加, and nothing (a key whose caption the button draws itself).
enum class TKeyGlyph {
  Standby,
  Start,
  Stop,
  CountUp,
  CountDown,
  Off,
  Time,
  Sec,
  Reset,
  TimeSet,
  TimeCalc,
  ClearList,
  DeleteRow,
  AddRow,
  Plain
};

// Picture Role of a key, or a null picture where the key has none. Latching keys have all four; momentary
// keys show their state in the text (glowing cyan while pushed) and have no locked picture, except TIME
// CALC, whose locked one is its pushed; the direction keys are never disabled and have no disabled one.
QPixmap KeyPicture(TKeyGlyph Glyph, QSize Size, qreal DevicePixelRatio, TPictureRole Role);
// The same for a picture button, which draws each when it first shows it.
TPictureMaker KeyPictureMaker(TKeyGlyph Glyph, QSize Size, qreal DevicePixelRatio);

// The two panel backgrounds (285 x 315): the tabs with the current one lit, and the recessed boxes of
// the panel's keys.
QPixmap TimerPanelPicture(qreal DevicePixelRatio);
QPixmap ClockPanelPicture(qreal DevicePixelRatio);
// The dark rounded strip behind the calculator key (285 x 65).
QPixmap StripPicture(qreal DevicePixelRatio);
