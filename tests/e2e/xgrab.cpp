// xgrab hold KEYSYM MASK: holds a passive grab of a key, as another program that owns the combination
//                         would, until killed. Prints "held" once it holds it. MASK is a modifier mask
//                         (16 is NumLock on the common keymaps) or "any".
// xgrab try KEYSYM MASK:  exits 0 if the key with exactly MASK is free to grab.
// xgrab free KEYSYM MODS: exits 0 if the key with MODS ("none" or "ctrl") is free in every lock variant.
// KEYSYM is a number (0xFFC0 for F3).
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xgrab hold|try KEYSYM MASK | xgrab free KEYSYM none|ctrl\n");
    return 2;
  }
  const std::string mode = argv[1];
  const bool hold = mode == "hold";
  const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[2], nullptr, 0));
  std::vector<uint16_t> variants;
  if (mode == "free") {
    const uint16_t modifiers = std::strcmp(argv[3], "ctrl") == 0 ? XCB_MOD_MASK_CONTROL : 0;
    const uint16_t numLock = XCB_MOD_MASK_2;  // where the common keymaps put NumLock
    for (const uint16_t lock : {uint16_t{0}, uint16_t{XCB_MOD_MASK_LOCK}, numLock,
                                static_cast<uint16_t>(numLock | XCB_MOD_MASK_LOCK)}) {
      variants.push_back(static_cast<uint16_t>(modifiers | lock));
    }
  } else if (std::strcmp(argv[3], "any") == 0) {
    variants.push_back(XCB_MOD_MASK_ANY);
  } else {
    variants.push_back(static_cast<uint16_t>(std::strtoul(argv[3], nullptr, 0)));
  }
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
