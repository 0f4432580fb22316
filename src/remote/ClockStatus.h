#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>
#include <vector>

class TClockModel;
enum class TOpenTool;

// The clock's state as named, typed values: what `tavendry --send status` prints as "name=value" lines,
// OSC sends as typed arguments and the web page receives as JSON. Every outlet reads this one list, so a
// value added here reaches all of them.
struct TStatusField {
  QString Name;                                // "mode", "running", "timer_ms", ...
  std::variant<QString, int64_t, bool> Value;  // a text, a number or a yes/no
  friend bool operator==(const TStatusField&, const TStatusField&) = default;
};
using TClockStatus = std::vector<TStatusField>;

TClockStatus ClockStatus(const TClockModel& Model);

// The name the status gives an open tool: "editor", "calculator" or "none".
QString OpenToolName(TOpenTool Tool);

// The value as `--send status` writes it: a yes/no as "yes" or "no", a number in decimal.
QString StatusValueText(const TStatusField& Field);
// "name=value" lines, in the order of the list.
QStringList StatusLines(const TClockStatus& Status);
