#pragma once

// SHIM until the tools branch lands.
enum class TEditorKey { Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
                        Clear, Now, AddTenSeconds, SubtractTenSeconds, Ok };
enum class TCalculatorKey { Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
                            Plus, Minus, Equals, Clear, Now, ClearList, SecondsPage, Ok };
