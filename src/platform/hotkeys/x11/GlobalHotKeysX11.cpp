// Hot keys on X11: passive key grabs on the root window, through a connection of our own so that the
// toolkit's event handling stays out of it. A key press is delivered as the number reserved for its key
// code and modifiers; the repeats of a held key are told from new presses by the keyboard extension's
// detectable auto-repeat (no release between them). When the keyboard mapping or the modifier map changes
// (another layout, NumLock moved to another modifier), every key is grabbed anew for its new code and lock
// masks. When the connection breaks, the layer stops listening and says once that the hot keys are gone.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// WORKAROUND: the keyboard extension's header names a structure member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/DescriptorWatch.h"
#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/HotKeyPressQueue.h"
#include "platform/hotkeys/x11/X11KeySyms.h"

namespace {

template <class T>
using TXcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Modifiers that decide a combination; the lock modifiers (Caps Lock, and NumLock wherever the map puts
// it) are ignored by grabbing every variant of them.
constexpr uint16_t kDecidingModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The modifier mask of the toolkit's modifiers; the keypad modifier is no X11 modifier, it chooses the key.
uint16_t X11Modifiers(Qt::KeyboardModifiers Modifiers) {
  struct TModifier {
    Qt::KeyboardModifier Toolkit;
    uint16_t Mask;
  };
  static constexpr TModifier kModifiers[] = {
      {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
      {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
      {Qt::AltModifier, XCB_MOD_MASK_1},
      {Qt::MetaModifier, XCB_MOD_MASK_4},
  };
  uint16_t mask = 0;
  for (const TModifier& modifier : kModifiers) {
    if (Modifiers.testFlag(modifier.Toolkit)) {
      mask |= modifier.Mask;
    }
  }
  return mask;
}

// Asks the server to send a held key's repeats as presses without the release between them, so that a
// repeat is a press of a key that is already down. A client of the keyboard extension is told of keyboard
// changes by that extension's events only, so that those are chosen too. Gives the code of the
// extension's events, 0 when the server has no such extension (keyboard changes then come as the core
// protocol's mapping events, and every press counts as a new one).
uint8_t DetectRepeats(xcb_connection_t* Connection) {
  TXcbReply<xcb_xkb_use_extension_reply_t> extension(
      xcb_xkb_use_extension_reply(
          Connection, xcb_xkb_use_extension(Connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
          nullptr),
      &std::free);
  if (!extension || extension->supported == 0) {
    return 0;
  }
  constexpr uint32_t kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  TXcbReply<xcb_xkb_per_client_flags_reply_t> flags(
      xcb_xkb_per_client_flags_reply(
          Connection,
          xcb_xkb_per_client_flags(Connection, XCB_XKB_ID_USE_CORE_KBD, kDetectable, kDetectable, 0, 0, 0),
          nullptr),
      &std::free);
  if (!flags || (flags->value & kDetectable) == 0) {
    return 0;
  }
  constexpr uint16_t kChanges = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
  constexpr uint16_t kParts =
      XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
  xcb_xkb_select_events(Connection, XCB_XKB_ID_USE_CORE_KBD, kChanges, 0, kChanges, kParts, kParts, nullptr);
  return xcb_get_extension_data(Connection, &xcb_xkb_id)->first_event;
}

class TGlobalHotKeysX11 final : public TGlobalHotKeys {
 public:
  TGlobalHotKeysX11()
      : FConnection(xcb_connect(nullptr, nullptr)), FPresses([this](int Number, bool Repeat) {
          const THotKeyEvent& handler = Repeat ? OnHotKeyRepeat : OnHotKey;
          if (handler) {
            handler(Number);
          }
        }) {
    if (xcb_connection_has_error(FConnection)) {
      return;  // no display: every registration fails
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    FKeyboardEvent = DetectRepeats(FConnection);
    FSymbols = xcb_key_symbols_alloc(FConnection);
    FNumLockMask = ReadNumLockMask();
    FWatch = std::make_unique<TDescriptorWatch>(xcb_get_file_descriptor(FConnection));
    QObject::connect(FWatch.get(), &TDescriptorWatch::Ready, &FContext, [this] { ReadEvents(); });
  }

  ~TGlobalHotKeysX11() override {
    for (const TRequest& request : FRequests) {
      Ungrab(request);
    }
    if (FSymbols != nullptr) {
      xcb_key_symbols_free(FSymbols);
    }
    FWatch.reset();
    if (Connected()) {
      Sync();
    }
    xcb_disconnect(FConnection);
  }

  bool Register(int Number, const THotKeyCombination& Combination) override {
    if (!Connected() || Number <= 0) {
      return false;
    }
    TRequest request{Number, Combination, X11Modifiers(Combination.Modifiers), 0};
    if (!Grab(request)) {
      return false;
    }
    FRequests.push_back(request);
    // The replies to the grabs may have brought events along into the connection's queue, where the
    // socket no longer shows them.
    QMetaObject::invokeMethod(
        &FContext, [this] { ReadEvents(); }, Qt::QueuedConnection);
    return true;
  }

  void Unregister(int Number) override {
    for (auto request = FRequests.begin(); request != FRequests.end();) {
      if (request->Number == Number) {
        Ungrab(*request);
        request = FRequests.erase(request);
      } else {
        ++request;
      }
    }
    if (Connected()) {
      xcb_flush(FConnection);
    }
  }

  bool HasKey(const THotKeyCombination& Combination) const override {
    return Connected() && Keycode(Combination) != 0;
  }

 private:
  // A reserved combination: the key code and lock masks it is grabbed with change with the keyboard's
  // mapping; Keycode is 0 while the present mapping cannot give the key (it stays reserved, and is
  // grabbed again once a new mapping can).
  struct TRequest {
    int Number;
    THotKeyCombination Combination;
    uint16_t Modifiers;
    xcb_keycode_t Keycode;
  };

  bool Connected() const { return FSymbols != nullptr && !FLost; }

  void Sync() {
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

  // One passive grab: a key code with a full modifier mask.
  using TKeyGrab = std::pair<xcb_keycode_t, uint16_t>;

  // The grabs that reserve a key with its modifiers in every state of Caps Lock and of NumLock (at the
  // given modifier); none for key code 0.
  static std::vector<TKeyGrab> KeyGrabs(xcb_keycode_t Keycode, uint16_t Modifiers, uint16_t NumLockMask) {
    if (Keycode == 0) {
      return {};
    }
    std::vector<TKeyGrab> grabs;
    for (const uint16_t lock : {uint16_t{0}, uint16_t{XCB_MOD_MASK_LOCK}}) {
      grabs.emplace_back(Keycode, Modifiers | lock);
      if (NumLockMask != 0) {
        grabs.emplace_back(Keycode, Modifiers | lock | NumLockMask);
      }
    }
    std::sort(grabs.begin(), grabs.end());
    return grabs;
  }

  static std::vector<TKeyGrab> Without(const std::vector<TKeyGrab>& Grabs,
                                       const std::vector<TKeyGrab>& Others) {
    std::vector<TKeyGrab> rest;
    std::set_difference(Grabs.begin(), Grabs.end(), Others.begin(), Others.end(), std::back_inserter(rest));
    return rest;
  }

  // Whether every grab was granted (BadAccess: another client holds that one).
  bool GrabAll(const std::vector<TKeyGrab>& Grabs) {
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto& [keycode, modifiers] : Grabs) {
      cookies.push_back(xcb_grab_key_checked(FConnection, 1, FRoot, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
    }
    bool granted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
      if (xcb_generic_error_t* error = xcb_request_check(FConnection, cookie)) {
        granted = false;
        std::free(error);
      }
    }
    return granted;
  }

  // Releases our grabs among these; others' grabs are not touched. A key held down meanwhile sends its
  // release elsewhere: it counts as up, so that its next press is a new one.
  void UngrabAll(const std::vector<TKeyGrab>& Grabs) {
    for (const auto& [keycode, modifiers] : Grabs) {
      xcb_ungrab_key(FConnection, keycode, FRoot, modifiers);
      FDown.reset(keycode);
    }
  }

  // Grabs the request's key as the present mapping gives it; all or nothing.
  bool Grab(TRequest& Request) {
    Request.Keycode = Keycode(Request.Combination);
    const std::vector<TKeyGrab> grabs = KeyGrabs(Request.Keycode, Request.Modifiers, FNumLockMask);
    if (grabs.empty() || !GrabAll(grabs)) {
      UngrabAll(grabs);  // leaves no variant of it behind
      Request.Keycode = 0;
      xcb_flush(FConnection);
      return false;
    }
    return true;
  }

  void Ungrab(const TRequest& Request) {
    UngrabAll(KeyGrabs(Request.Keycode, Request.Modifiers, FNumLockMask));
  }

  // After a change of the keyboard mapping or of the modifier map, each reserved combination is grabbed
  // for its present key code and lock masks. The grabs are worked out for all the combinations at once:
  // what no combination wants any more is released, then what is new is grabbed, and a grab that stays
  // wanted is never touched. (Key by key, a swap of two of our keys would release the grab that the other
  // one had just taken over; and the server also reports a change when the keys merely come from another
  // keyboard with the same map, when keys pressed meanwhile must not slip through.)
  void GrabAnew() {
    std::vector<TKeyGrab> held;
    for (const TRequest& request : FRequests) {
      const std::vector<TKeyGrab> grabs = KeyGrabs(request.Keycode, request.Modifiers, FNumLockMask);
      held.insert(held.end(), grabs.begin(), grabs.end());
    }
    FNumLockMask = ReadNumLockMask();
    std::vector<xcb_keycode_t> keycodes;
    std::vector<TKeyGrab> wanted;
    for (const TRequest& request : FRequests) {
      keycodes.push_back(Keycode(request.Combination));
      const std::vector<TKeyGrab> grabs = KeyGrabs(keycodes.back(), request.Modifiers, FNumLockMask);
      wanted.insert(wanted.end(), grabs.begin(), grabs.end());
    }
    std::sort(held.begin(), held.end());
    std::sort(wanted.begin(), wanted.end());
    UngrabAll(Without(held, wanted));
    for (size_t i = 0; i < FRequests.size(); ++i) {
      TRequest& request = FRequests[i];
      const std::vector<TKeyGrab> grabs = KeyGrabs(keycodes[i], request.Modifiers, FNumLockMask);
      if (!grabs.empty() && GrabAll(Without(grabs, held))) {
        request.Keycode = keycodes[i];
      } else {
        UngrabAll(grabs);  // the key cannot be had now: none of it stays, and it is tried at the next change
        request.Keycode = 0;
      }
    }
    xcb_flush(FConnection);
  }

  // The connection broke (the X server ended, or the link to it): nothing more can arrive on it.
  void Lose() {
    FLost = true;
    FWatch->SetEnabled(false);
    std::fprintf(
        stderr, "tavendry: the connection to the X server was lost (error %d); the hot keys no longer work\n",
        xcb_connection_has_error(FConnection));
  }

  // The key's code, so that a keypad digit is one key whatever NumLock makes of it.
  xcb_keycode_t Keycode(const THotKeyCombination& Combination) const {
    for (const uint32_t keysym :
         {X11KeySyms::OfKey(Combination), X11KeySyms::KeypadNavigation(Combination)}) {
      if (keysym == 0) {
        continue;
      }
      std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
          xcb_key_symbols_get_keycode(FSymbols, keysym), &std::free);
      if (codes && codes.get()[0] != XCB_NO_SYMBOL) {
        return codes.get()[0];
      }
    }
    return 0;
  }

  // The modifier that the keyboard's NumLock key sets, from the modifier map.
  uint16_t ReadNumLockMask() const {
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> numLock(
        xcb_key_symbols_get_keycode(FSymbols, X11KeySyms::kNumLock), &std::free);
    TXcbReply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(FConnection, xcb_get_modifier_mapping(FConnection), nullptr),
        &std::free);
    if (!numLock || !map) {
      return 0;
    }
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int i = 0; i < perModifier; ++i) {
        const xcb_keycode_t code = codes[modifier * perModifier + i];
        for (const xcb_keycode_t* n = numLock.get(); *n != XCB_NO_SYMBOL; ++n) {
          if (code != 0 && code == *n) {
            return static_cast<uint16_t>(1u << modifier);
          }
        }
      }
    }
    return 0;
  }

  // Every pressed combination is handed on as its own queued call, so that an action that opens a modal
  // window does not hold up the reading of the keys pressed inside it.
  void ReadEvents() {
    if (FLost) {
      return;
    }
    for (bool remapped = true; remapped;) {
      remapped = false;
      while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS) {
          Deliver(*reinterpret_cast<const xcb_key_press_event_t*>(event));
        } else if (type == XCB_KEY_RELEASE) {
          FDown.reset(reinterpret_cast<const xcb_key_release_event_t*>(event)->detail);
        } else if (type == XCB_MAPPING_NOTIFY) {
          auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
          remapped = remapped || mapping->request != XCB_MAPPING_POINTER;
          xcb_refresh_keyboard_mapping(FSymbols, mapping);
        } else if (FKeyboardEvent != 0 && type == FKeyboardEvent) {
          // The extension's events carry their kind in the second byte.
          const uint8_t kind = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event)->xkbType;
          if (kind == XCB_XKB_MAP_NOTIFY || kind == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
            remapped = true;
            xcb_key_symbols_free(FSymbols);
            FSymbols = xcb_key_symbols_alloc(FConnection);
          }
        }
        std::free(event);
      }
      if (xcb_connection_has_error(FConnection)) {
        Lose();
        return;
      }
      if (remapped) {
        GrabAnew();  // its replies may bring more events: read on
      }
    }
  }

  // A press of a key that is down already is its repeat; the release comes once the key is let go.
  void Deliver(const xcb_key_press_event_t& Press) {
    const uint16_t modifiers = Press.state & kDecidingModifiers;
    for (const TRequest& request : FRequests) {
      if (request.Keycode != 0 && request.Keycode == Press.detail && request.Modifiers == modifiers) {
        FPresses.Push(request.Number, FDown.test(Press.detail));
        FDown.set(Press.detail);
      }
    }
  }

  xcb_connection_t* FConnection;
  xcb_window_t FRoot = 0;
  xcb_key_symbols_t* FSymbols = nullptr;
  uint16_t FNumLockMask = 0;
  uint8_t FKeyboardEvent = 0;  // the code of the keyboard extension's events, 0 without them
  bool FLost = false;
  std::bitset<256> FDown;      // the key codes of our keys that are held down
  QObject FContext;            // owns the queued reading of events: none runs after the backend is gone
  THotKeyPressQueue FPresses;  // none arrives after the backend is gone
  std::unique_ptr<TDescriptorWatch> FWatch;
  std::vector<TRequest> FRequests;
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> CreateGlobalHotKeys() {
  return std::make_unique<TGlobalHotKeysX11>();
}

const char* GlobalHotKeysPlatform() {
  return "xcb";  // grabs on the X server reach the windows only when the toolkit shows them there
}
