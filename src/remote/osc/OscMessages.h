#pragma once

#include <QByteArray>
#include <QString>

#include "remote/ClockStatus.h"

// The datagrams the clock sends over OSC, encoded by liblo.

// /tavendry/ok s COMMAND or /tavendry/error s REASON.
QByteArray OscAnswer(bool Ok, const QString& Text);

// The address of a status value: its name under /tavendry/state/, an underscore becoming a slash
// ("timer_ms" is /tavendry/state/timer/ms), so that a value added to the status gets its address without
// a change here.
QString OscStateAddress(const QString& FieldName);
// One value at its address: a text as s, a number as i (which every surface reads) while it fits 32 bits
// and as h beyond (a timer past 596 hours), a yes/no as i 1 or 0.
QByteArray OscStateMessage(const TStatusField& Field);
