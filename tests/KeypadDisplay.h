#pragma once

#include <QLabel>
#include <QString>

#include "timeentry/TimeKeypad.h"

// What a keypad's display shows, as "hh:mm:ss".
inline QString KeypadDisplay(const TTimeKeypad& Keypad) {
  return Keypad.HrLed->text() + ":" + Keypad.MinLed->text() + ":" + Keypad.SecLed->text();
}
