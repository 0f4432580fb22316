// xstorm PRESSES SEED: presses the eighteen hot keys in random order through the X test extension, as
// fast as the X server takes them (F1 to F6 alone, Ctrl with the keypad digits and the Left and Right
// arrows), and switches NumLock on or off at random between them (about one press in twenty). Prints the
// number of hot-key presses once the server has taken them all.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

struct TKey {
  xcb_keysym_t Symbol;
  bool Control;
};

constexpr std::array<TKey, 18> kHotKeys = {{
    {0xFFBE, false},
    {0xFFBF, false},
    {0xFFC0, false},
    {0xFFC1, false},
    {0xFFC2, false},
    {0xFFC3, false},
    {0xFFB0, true},
    {0xFFB1, true},
    {0xFFB2, true},
    {0xFFB3, true},
    {0xFFB4, true},
    {0xFFB5, true},
    {0xFFB6, true},
    {0xFFB7, true},
    {0xFFB8, true},
    {0xFFB9, true},
    {0xFF51, true},
    {0xFF53, true},
}};
constexpr xcb_keysym_t kControl = 0xFFE3;
constexpr xcb_keysym_t kNumLock = 0xFF7F;

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xstorm PRESSES SEED\n");
    return 2;
  }
  const long presses = std::strtol(argv[1], nullptr, 10);
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "xstorm: no display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  const auto code = [&](xcb_keysym_t symbol) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, symbol);
    const xcb_keycode_t first = codes != nullptr ? codes[0] : 0;
    std::free(codes);
    if (first == 0) {
      std::fprintf(stderr, "xstorm: no key for 0x%X\n", symbol);
      std::exit(2);
    }
    return first;
  };
  const auto tap = [&](xcb_keycode_t key, uint8_t type) {
    xcb_test_fake_input(c, type, key, XCB_CURRENT_TIME, root, 0, 0, 0);
  };
  const xcb_keycode_t control = code(kControl);
  const xcb_keycode_t numLock = code(kNumLock);
  std::uniform_int_distribution<size_t> pick(0, kHotKeys.size() - 1);
  std::uniform_int_distribution<int> lockSwitch(0, 19);
  for (long i = 0; i < presses; ++i) {
    if (lockSwitch(random) == 0) {
      tap(numLock, XCB_KEY_PRESS);
      tap(numLock, XCB_KEY_RELEASE);
    }
    const TKey& key = kHotKeys[pick(random)];
    const xcb_keycode_t keycode = code(key.Symbol);
    if (key.Control) {
      tap(control, XCB_KEY_PRESS);
    }
    tap(keycode, XCB_KEY_PRESS);
    tap(keycode, XCB_KEY_RELEASE);
    if (key.Control) {
      tap(control, XCB_KEY_RELEASE);
    }
    if (i % 16 == 15) {
      xcb_flush(c);
    }
  }
  // A round trip: the server has taken every press before this returns.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::printf("%ld\n", presses);
  xcb_key_symbols_free(symbols);
  xcb_disconnect(c);
  return 0;
}
