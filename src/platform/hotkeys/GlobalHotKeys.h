#pragma once

#include <Qt>

#include <functional>
#include <memory>
#include <string>

// A key with the modifiers held with it, as the toolkit names them. A keypad key carries
// Qt::KeypadModifier: the keypad's digits are Qt::Key_0 to Qt::Key_9 with it, and stand for the key
// whatever NumLock makes of it (with NumLock off the same key gives Home, End, …).
struct THotKeyCombination {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  friend bool operator==(const THotKeyCombination&, const THotKeyCombination&) = default;
};

// System-wide key combinations: while one is reserved, pressing it anywhere reaches this program and no
// other. Each is reserved under a number of the caller's (the clock uses its key numbers 1 to 18); a
// pressed combination is delivered as that number through OnHotKey, on the user-interface thread, as a
// queued call of its own for every press, so that it also arrives while a modal window runs its loop.
// Where the system tells a held key's auto-repeat from a new press, the repeats come through
// OnHotKeyRepeat instead (nothing comes while it is unset); elsewhere every press is a new one.
class TGlobalHotKeys {
 public:
  using THotKeyEvent = std::function<void(int Number)>;

  virtual ~TGlobalHotKeys() = default;

  // Reserves a combination under Number (positive, not in use); false when it cannot be had (another
  // program holds it, the keyboard has no such key), in which case nothing of it stays reserved.
  virtual bool Register(int Number, const THotKeyCombination& Combination) = 0;
  // Gives the combination reserved under Number back; nothing happens for a number not in use.
  virtual void Unregister(int Number) = 0;

  // Why this backend reserves nothing system-wide (every Register fails); empty when it does reserve.
  virtual std::string Unavailable() const { return {}; }
  // Whether the keyboard, as it is mapped now, has a key for the combination: a Register that fails for
  // a combination it has fails because another program holds it.
  virtual bool HasKey(const THotKeyCombination& /*Combination*/) const { return true; }

  // Names the key reserved under Number ("Ctrl+KP8") and says in a few words what it does, for a desktop
  // that lists a program's shortcuts to its user and lets them choose the triggers; called before Register.
  // Backends that grab keys themselves have no use for it.
  virtual void Describe(int /*Number*/, const std::string& /*Name*/, const std::string& /*Description*/) {}

  THotKeyEvent OnHotKey;
  THotKeyEvent OnHotKeyRepeat;
};

// The backend of this system, chosen by the build, and the window system it serves, as the toolkit names
// it (QGuiApplication::platformName()).
std::unique_ptr<TGlobalHotKeys> CreateGlobalHotKeys();
const char* GlobalHotKeysPlatform();
// On a desktop that serves shortcuts for programs itself (the global-shortcuts portal of a Wayland
// session), a layer that has the desktop serve the keys and leaves them to WindowSystemKeys until it does,
// and whenever it cannot; elsewhere WindowSystemKeys itself. Chosen by the build like CreateGlobalHotKeys.
std::unique_ptr<TGlobalHotKeys> WithDesktopShortcuts(std::unique_ptr<TGlobalHotKeys> WindowSystemKeys);
// A backend that reserves nothing, for window systems without system-wide keys; keys pressed by other
// means are dispatched as usual.
std::unique_ptr<TGlobalHotKeys> NewNoGlobalHotKeys(std::string Reason);

// What the program uses: the system's backend, or the one a test put in its place. When the windows are on
// another window system than the backend serves (Wayland, offscreen), one that reserves nothing; either
// with the desktop's shortcuts over it where the desktop has them (WithDesktopShortcuts).
using TGlobalHotKeysFactory = std::function<std::unique_ptr<TGlobalHotKeys>()>;
std::unique_ptr<TGlobalHotKeys> NewGlobalHotKeys();
// Replaces the backend for the windows created afterwards; an empty factory brings the system's back.
void SetGlobalHotKeysFactory(TGlobalHotKeysFactory Factory);
