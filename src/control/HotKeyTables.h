#pragma once

#include <optional>

#include "control/ClockOperations.h"
#include "core/ClockModel.h"
#include "timeentry/ToolKeys.h"

// What a hot key does: in clock and timer mode it runs an operation, while a tool is open it presses
// that tool's key. Each key has at most one row per context; a key without one does nothing there.
struct TModeKeyRow {
  int Key;
  TOperation Action;
};
template <class TToolKey>
struct TToolKeyRow {
  int Key;
  TToolKey Action;
};

std::optional<TOperation> ModeKeyOperation(TClockMode Mode, int Key);
std::optional<TEditorKey> EditorKeyOf(int Key);
std::optional<TCalculatorKey> CalculatorKeyOf(int Key);
