#pragma once

#include <QJsonObject>

#include <cstdint>

#include "remote/ClockStatus.h"

// The clock's status as a JSON object, one key per field of the status list: a yes/no as true or false, a
// number as a number, a text as a string. /api/status answers with it and the live pages receive it.
QJsonObject StatusJson(const TClockStatus& Status);

// What the pages need to run the time of day on their own: the clock's time now (milliseconds since
// 1970 UTC), its offset from UTC, and when that offset next changes and to what (a change of summer
// time), so that a page shows the clock's local time whatever the zone of the browser.
struct TClockTimeBase {
  int64_t NowMs = 0;
  int UtcOffsetS = 0;
  int64_t NextChangeMs = 0;  // 0: none known
  int NextUtcOffsetS = 0;
};
TClockTimeBase ClockTimeBaseNow();

// The message a live page receives: {"status": {...}, "now_ms": ..., "utc_offset_s": ..., ...}.
QByteArray LivePageMessage(const TClockStatus& Status, const TClockTimeBase& Time);
