// xgrab hold KEYSYM MODS: holds a passive grab of a key with any modifiers, as another program that
//                         owns the combination would, until killed. Prints "held" once it holds it.
// xgrab try KEYSYM MODS:  exits 0 if the key with MODS (and every lock variant) is free to grab.
// KEYSYM is a number (0xFFC0 for F3); MODS is "none" or "ctrl".
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xgrab hold|try KEYSYM none|ctrl\n");
    return 2;
  }
  const bool hold = std::strcmp(argv[1], "hold") == 0;
  const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[2], nullptr, 0));
  const uint16_t modifiers = std::strcmp(argv[3], "ctrl") == 0 ? XCB_MOD_MASK_CONTROL : 0;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "xgrab: no display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  if (codes == nullptr || codes[0] == XCB_NO_SYMBOL) {
    std::fprintf(stderr, "xgrab: no key for %s\n", argv[2]);
    return 2;
  }
  const xcb_keycode_t keycode = codes[0];
  std::free(codes);

  std::vector<uint16_t> variants;
  if (hold) {
    variants = {XCB_MOD_MASK_ANY};
  } else {
    const uint16_t numLock = XCB_MOD_MASK_2;  // where the common keymaps put NumLock
    for (const uint16_t lock : {uint16_t{0}, uint16_t{XCB_MOD_MASK_LOCK}, numLock,
                                static_cast<uint16_t>(numLock | XCB_MOD_MASK_LOCK)}) {
      variants.push_back(static_cast<uint16_t>(modifiers | lock));
    }
  }
  bool granted = true;
  for (const uint16_t variant : variants) {
    xcb_void_cookie_t cookie =
        xcb_grab_key_checked(c, 1, root, variant, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
      granted = false;
      std::free(error);
    }
  }
  if (hold) {
    if (!granted) {
      std::fprintf(stderr, "xgrab: could not hold the key\n");
      return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    pause();
  }
  xcb_key_symbols_free(symbols);
  xcb_disconnect(c);
  return granted ? 0 : 1;
}
