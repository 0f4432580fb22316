/*
 * Turns a hot key's name and combination into the portal's terms. The id is the name in lower case
 * with '+' as '-'. The trigger is the modifier names, each followed by '+', ahead of the key's
 * symbol name, and it is empty when the key has no symbol name.
 */
#include "platform/hotkeys/portal/PortalShortcuts.h"

#include <cctype>

namespace {

// The key symbol name of a key; empty for a key that no hot key is.
std::string KeySymbolName(const THotKeyCombination& Combination) {
  const int key = Combination.Key;
  if (Combination.Modifiers.testFlag(Qt::KeypadModifier)) {
    // On the keypad only digits have names: Key_8 gives "KP_8", and any other keypad key gives
    // none.
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? "KP_" + std::to_string(key - Qt::Key_0) : std::string();
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
    return "F" + std::to_string(key - Qt::Key_F1 + 1);
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
    // Qt's codes for these keys are their upper-case ASCII characters, so Key_A becomes "a" and
    // digits stay as they are.
    return std::string(1, static_cast<char>(std::tolower(key)));
  }
  struct TNamedKey {
    Qt::Key Key;
    const char* Name;
  };
  static constexpr TNamedKey kNamed[] = {
      {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},
      {Qt::Key_Down, "Down"},     {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
      {Qt::Key_PageUp, "Prior"},  {Qt::Key_PageDown, "Next"}, {Qt::Key_Insert, "Insert"},
      {Qt::Key_Delete, "Delete"}, {Qt::Key_Space, "space"},
  };
  for (const TNamedKey& named : kNamed) {
    if (named.Key == key) {
      return named.Name;
    }
  }
  return {};
}

}  // namespace

std::string PortalShortcutId(const std::string& Name) {
  std::string id;
  for (const char c : Name) {
    // Casting to unsigned char keeps tolower defined for bytes above 127; "Ctrl+KP8" becomes
    // "ctrl-kp8".
    id += c == '+' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return id;
}

std::string PortalPreferredTrigger(const THotKeyCombination& Combination) {
  std::string key = KeySymbolName(Combination);
  if (key.empty()) {
    return {};
  }
  struct TModifier {
    Qt::KeyboardModifier Toolkit;
    const char* Name;
  };
  static constexpr TModifier kModifiers[] = {
      {Qt::ControlModifier, "CTRL"},
      {Qt::AltModifier, "ALT"},
      {Qt::ShiftModifier, "SHIFT"},
      {Qt::MetaModifier, "LOGO"},
  };
  std::string trigger;
  // Modifiers follow the table's order, not the order in the combination: Ctrl+Shift+F5 gives
  // "CTRL+SHIFT+F5".
  for (const TModifier& modifier : kModifiers) {
    if (Combination.Modifiers.testFlag(modifier.Toolkit)) {
      trigger += std::string(modifier.Name) + "+";
    }
  }
  return trigger + key;
}
