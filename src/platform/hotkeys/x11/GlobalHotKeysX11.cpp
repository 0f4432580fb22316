// Hot keys on X11: passive key grabs on the root window, through a connection of our own so that the
// toolkit's event handling stays out of it. When the keyboard mapping or the modifier map changes (another
// layout, NumLock moved to another modifier), every key is grabbed anew for its new code and lock masks.
// When the connection breaks, the layer stops listening and says once that the hot keys are gone.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/HotKeyAtoms.h"
#include "platform/hotkeys/x11/X11KeySyms.h"

namespace {

template <class T>
using TXcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Modifiers that decide a combination; the lock modifiers (Caps Lock, and NumLock wherever the map puts
// it) are ignored by grabbing every variant of them.
constexpr uint16_t kDecidingModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

uint16_t X11Modifiers(uint32_t Modifiers) {
  uint16_t mask = 0;
  if (Modifiers & HotKey::kModAlt) {
    mask |= XCB_MOD_MASK_1;
  }
  if (Modifiers & HotKey::kModControl) {
    mask |= XCB_MOD_MASK_CONTROL;
  }
  if (Modifiers & HotKey::kModShift) {
    mask |= XCB_MOD_MASK_SHIFT;
  }
  if (Modifiers & HotKey::kModWin) {
    mask |= XCB_MOD_MASK_4;
  }
  return mask;
}

class TGlobalHotKeysX11 final : public TGlobalHotKeys {
 public:
  TGlobalHotKeysX11() : FConnection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(FConnection)) {
      return;  // no display: every registration fails
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    FSymbols = xcb_key_symbols_alloc(FConnection);
    FNumLockMask = ReadNumLockMask();
    FNotifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(FConnection), QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, &FContext, [this] { ReadEvents(); });
  }

  ~TGlobalHotKeysX11() override {
    for (const TRequest& request : FRequests) {
      Ungrab(request);
    }
    if (FSymbols != nullptr) {
      xcb_key_symbols_free(FSymbols);
    }
    FNotifier.reset();
    if (Connected()) {
      Sync();
    }
    xcb_disconnect(FConnection);
  }

  uint16_t AddAtom(const std::string& Name) override { return FAtoms.Add(Name); }
  void DeleteAtom(uint16_t Atom) override { FAtoms.Delete(Atom); }

  bool Register(QWidget* /*Window*/, uint16_t Id, uint32_t Modifiers, uint32_t VirtualKey) override {
    if (!Connected() || Id == 0) {
      return false;
    }
    TRequest request{Id, VirtualKey, X11Modifiers(Modifiers), 0};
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

  void Unregister(QWidget* /*Window*/, uint16_t Id) override {
    for (auto request = FRequests.begin(); request != FRequests.end();) {
      if (request->Id == Id) {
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

 private:
  // A reserved combination: the key code and lock masks it is grabbed with change with the keyboard's
  // mapping; Keycode is 0 while the present mapping cannot give the key (it stays reserved, and is
  // grabbed again once a new mapping can).
  struct TRequest {
    uint16_t Id;
    uint32_t VirtualKey;
    uint16_t Modifiers;
    xcb_keycode_t Keycode;
  };

  bool Connected() const { return FSymbols != nullptr && !FLost; }

  void Sync() {
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

  std::vector<uint16_t> LockVariants() const {
    std::vector<uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (FNumLockMask != 0) {
      variants.push_back(FNumLockMask);
      variants.push_back(FNumLockMask | XCB_MOD_MASK_LOCK);
    }
    return variants;
  }

  // Grabs every lock variant of the request's key as the present mapping gives it; all or nothing.
  bool Grab(TRequest& Request) {
    Request.Keycode = Keycode(Request.VirtualKey);
    if (Request.Keycode == 0) {
      return false;
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const uint16_t variant : LockVariants()) {
      cookies.push_back(xcb_grab_key_checked(FConnection, 1, FRoot, Request.Modifiers | variant,
                                             Request.Keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool granted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
      if (xcb_generic_error_t* error = xcb_request_check(FConnection, cookie)) {
        granted = false;  // BadAccess: another client holds this variant
        std::free(error);
      }
    }
    if (!granted) {
      Ungrab(Request);  // leaves no variant of it behind; others' grabs are not touched
      Request.Keycode = 0;
      xcb_flush(FConnection);
    }
    return granted;
  }

  void Ungrab(const TRequest& Request) {
    if (Request.Keycode == 0) {
      return;
    }
    for (const uint16_t variant : LockVariants()) {
      xcb_ungrab_key(FConnection, Request.Keycode, FRoot, Request.Modifiers | variant);
    }
  }

  // After a change of the keyboard mapping or of the modifier map: the grabs made under the old ones
  // go, and every reserved combination is grabbed for its present key code and lock masks.
  void GrabAnew() {
    for (const TRequest& request : FRequests) {
      Ungrab(request);
    }
    FNumLockMask = ReadNumLockMask();
    for (TRequest& request : FRequests) {
      Grab(request);
    }
    xcb_flush(FConnection);
  }

  // The connection broke (the X server ended, or the link to it): nothing more can arrive on it.
  void Lose() {
    FLost = true;
    FNotifier->setEnabled(false);
    std::fprintf(
        stderr, "tavendry: the connection to the X server was lost (error %d); the hot keys no longer work\n",
        xcb_connection_has_error(FConnection));
  }

  // The key's code, so that a keypad digit is one key whatever NumLock makes of it.
  xcb_keycode_t Keycode(uint32_t VirtualKey) const {
    for (const uint32_t keysym :
         {X11KeySyms::OfVirtualKey(VirtualKey), X11KeySyms::KeypadNavigation(VirtualKey)}) {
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
        } else if (type == XCB_MAPPING_NOTIFY) {
          auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
          remapped = remapped || mapping->request != XCB_MAPPING_POINTER;
          xcb_refresh_keyboard_mapping(FSymbols, mapping);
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

  void Deliver(const xcb_key_press_event_t& Press) {
    const uint16_t modifiers = Press.state & kDecidingModifiers;
    for (const TRequest& request : FRequests) {
      if (request.Keycode != 0 && request.Keycode == Press.detail && request.Modifiers == modifiers) {
        QMetaObject::invokeMethod(
            &FContext,
            [this, id = request.Id] {
              if (OnHotKey) {
                OnHotKey(id);
              }
            },
            Qt::QueuedConnection);
      }
    }
  }

  xcb_connection_t* FConnection;
  xcb_window_t FRoot = 0;
  xcb_key_symbols_t* FSymbols = nullptr;
  uint16_t FNumLockMask = 0;
  bool FLost = false;
  QObject FContext;  // owns the queued deliveries: none arrives after the backend is gone
  std::unique_ptr<QSocketNotifier> FNotifier;
  THotKeyAtoms FAtoms;
  std::vector<TRequest> FRequests;
};

}  // namespace

std::unique_ptr<TGlobalHotKeys> CreateGlobalHotKeys() {
  return std::make_unique<TGlobalHotKeysX11>();
}
