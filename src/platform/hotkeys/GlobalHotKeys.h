#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

// Modifier flags and key codes of a hot-key combination, as the Windows API numbers them; every backend
// speaks this one language.
namespace HotKey {
constexpr uint32_t kModAlt = 0x1;
constexpr uint32_t kModControl = 0x2;
constexpr uint32_t kModShift = 0x4;
constexpr uint32_t kModWin = 0x8;
constexpr uint32_t kVkLeft = 0x25;
constexpr uint32_t kVkRight = 0x27;
constexpr uint32_t kVkNumpad0 = 0x60;  // to 0x69 for keypad 9
constexpr uint32_t kVkF1 = 0x70;       // to 0x87 for F24
}  // namespace HotKey

// System-wide key combinations: while one is reserved, pressing it anywhere reaches this program and no
// other. A combination is reserved on a window under a 16-bit identifier taken from the layer's table
// of named identifiers; a pressed combination is delivered as its identifier through OnHotKey, on the
// user-interface thread, one at a time, also while a modal window runs its loop.
class TGlobalHotKeys {
 public:
  using THotKeyEvent = std::function<void(uint32_t Id)>;

  virtual ~TGlobalHotKeys() = default;

  // An identifier for a name: the same name gives the same identifier until it is deleted as often as
  // it was added. 0 when the table is full.
  virtual uint16_t AddAtom(const std::string& Name) = 0;
  virtual void DeleteAtom(uint16_t Atom) = 0;

  // Reserves a combination; false when it cannot be had (another program holds it), in which case
  // nothing of it stays reserved.
  virtual bool Register(QWidget* Window, uint16_t Id, uint32_t Modifiers, uint32_t VirtualKey) = 0;
  virtual void Unregister(QWidget* Window, uint16_t Id) = 0;

  // Why this backend reserves nothing system-wide (every Register fails); empty when it does reserve.
  virtual std::string Unavailable() const { return {}; }

  THotKeyEvent OnHotKey;
};

// The backend of this system, chosen by the build, and the window system it serves, as the toolkit names
// it (QGuiApplication::platformName()).
std::unique_ptr<TGlobalHotKeys> CreateGlobalHotKeys();
const char* GlobalHotKeysPlatform();
// A backend that reserves nothing, for window systems without system-wide keys: it still hands out
// identifiers, so that keys pressed by other means are dispatched as usual.
std::unique_ptr<TGlobalHotKeys> NewNoGlobalHotKeys(std::string Reason);

// What the program uses: the system's backend, or the one a test put in its place. When the windows are on
// another window system than the backend serves (Wayland, offscreen), one that reserves nothing.
using TGlobalHotKeysFactory = std::function<std::unique_ptr<TGlobalHotKeys>()>;
std::unique_ptr<TGlobalHotKeys> NewGlobalHotKeys();
// Replaces the backend for the windows created afterwards; an empty factory brings the system's back.
void SetGlobalHotKeysFactory(TGlobalHotKeysFactory Factory);
