#pragma once

#include <cstdint>
#include <span>

class QObject;
class TFrmCntrl;
class TPictureButton;
class TTouchButton;

// What a hot key does in one input context.
enum class THotKeyKind {
  Handler,          // a handler of the panel runs directly
  HandlerDown,      // the handler, then the panel button is latched down
  Click,            // the panel button's click operation (which never latches)
  ClickDown,        // the click operation, then the button is latched down
  ToolKey,          // the open tool's key is clicked, only while it is enabled
  ToolKeyUntested,  // the open tool's key is clicked whatever its enabled flag
};

struct THotKeyRow {
  int Index;
  THotKeyKind Kind;
  void (TFrmCntrl::*Handler)(QObject*) = nullptr;  // Handler, HandlerDown
  TPictureButton* TFrmCntrl::*Button = nullptr;    // HandlerDown, Click, ClickDown
  TTouchButton* (*ToolKey)() = nullptr;            // ToolKey, ToolKeyUntested; may give none
};

// The rows of an input context (0 clock mode, 1 timer mode, 2 time editor open, 3 calculator open), in
// the order in which a pressed key is compared with them; empty for any other context.
std::span<const THotKeyRow> HotKeyRows(int32_t Context);
