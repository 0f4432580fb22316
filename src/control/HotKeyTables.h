#pragma once

#include <array>
#include <cstdint>
#include <span>

class QObject;
class TFrmCntrl;
class TPictureButton;

// The eighteen hot keys, indexed 1 to 18.
struct THotKeyCombination {
  uint32_t Modifiers;
  uint32_t VirtualKey;
};
constexpr int kHotKeyCount = 18;
const THotKeyCombination& HotKeyCombination(int Index);
// The key as a person names it ("F1", "Ctrl+KP5", "Ctrl+Left"); empty outside 1 to 18.
const char* HotKeyName(int Index);

// What a hot key does in one input context.
enum class THotKeyKind {
  Handler,      // a handler of the panel runs directly
  HandlerDown,  // the handler, then the panel button is latched down
  Click,        // the panel button's click operation (which never latches)
  ClickDown,    // the click operation, then the button is latched down
  ToolKey,      // the open tool presses one of its keys, as a person would
};

struct THotKeyRow {
  int Index;
  THotKeyKind Kind;
  void (TFrmCntrl::*Handler)(QObject*) = nullptr;  // Handler, HandlerDown
  TPictureButton* TFrmCntrl::*Button = nullptr;    // HandlerDown, Click, ClickDown
  void (*ToolKey)() = nullptr;                     // ToolKey
};

// The rows of an input context (0 clock mode, 1 timer mode, 2 time editor open, 3 calculator open), in
// the order in which a pressed key is compared with them; empty for any other context.
std::span<const THotKeyRow> HotKeyRows(int32_t Context);
