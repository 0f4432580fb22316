#pragma once

// The keys of the two tools that the hot keys press, by what they are for. The control panel's key
// tables name them; each tool knows which of its controls a key is and when it may be pressed.

// The time editor's keys: the digit keys, C, NOW, the seconds' step keys and OK.
enum class TEditorKey {
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Clear,
  Now,
  AddTenSeconds,
  SubtractTenSeconds,
  Ok
};

// The calculator's keys. The digit keys, "+", "-", "=" and C are those of the page shown; NOW is the time
// page's; ClearList and SecondsPage are the time page's hidden "<" and ">" keys.
enum class TCalculatorKey {
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Plus,
  Minus,
  Equals,
  Clear,
  Now,
  ClearList,
  SecondsPage,
  Ok
};
