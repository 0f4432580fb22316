// How long a hot key takes from the key event to the handled action, with the real program's windows and
// the real X11 hot-key layer. Keys are pressed through the X test extension, as xdotool presses them:
// F2 and F1 in turn, each switching the clock's mode; the time runs from the flushed key press to the
// moment the mode switch shows the display of the new mode (a show event sent from inside the action).
//
//   hotkey_latency [PRESSES]   (on an X display; scripts/with-xvfb.sh provides one)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Percentiles.h"
#include "app/Application.h"
#include "app/Fonts.h"
#include "clock/ClockWindow.h"
#include "core/ClockModel.h"
#include "platform/X11Transport.h"

namespace {

constexpr xcb_keysym_t kF1 = 0xFFBE;
constexpr xcb_keysym_t kF2 = 0xFFBF;

xcb_keycode_t Keycode(xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
  std::free(codes);
  return code;
}

// Takes the time of the first show event of the watched displays after it is armed.
class TShowWatch final : public QObject {
 public:
  void Arm() { FShown.reset(); }
  const std::optional<std::chrono::steady_clock::time_point>& Shown() const { return FShown; }
  bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
    if (Event->type() == QEvent::Show && !FShown) {
      FShown = std::chrono::steady_clock::now();
    }
    return false;
  }

 private:
  std::optional<std::chrono::steady_clock::time_point> FShown;
};

void Idle(int ms) {
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
  PreferSocketForX11Pixels();  // as the program starts
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  TApplication clock;
  clock.Show();
  Idle(500);

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "hotkey_latency: no display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
  const xcb_keycode_t f1 = Keycode(symbols, kF1);
  const xcb_keycode_t f2 = Keycode(symbols, kF2);

  TShowWatch watch;
  const TClockWindow& window = clock.ClockWindow();
  window.findChild<QLabel*>(QStringLiteral("TimerHms"))
      ->installEventFilter(&watch);  // shown on the way to timer mode
  window.findChild<QLabel*>(QStringLiteral("TimeOfDay"))
      ->installEventFilter(&watch);  // shown on the way back
  std::vector<double> latencies;
  for (int i = 0; i < presses; ++i) {
    const TClockMode before = clock.Model().Mode();
    const xcb_keycode_t key = before == TClockMode::Clock ? f2 : f1;
    watch.Arm();
    const auto start = std::chrono::steady_clock::now();
    xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_flush(c);
    QElapsedTimer timeout;
    timeout.start();
    while (clock.Model().Mode() == before && timeout.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (clock.Model().Mode() == before) {
      std::fprintf(stderr, "hotkey_latency: press %d was not handled\n", i);
      return 1;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(*watch.Shown() - start).count());
    Idle(20);
  }
  xcb_key_symbols_free(symbols);
  xcb_disconnect(c);

  const TPercentiles p = Percentiles(latencies);
  std::printf("hot key to handled action over %d presses: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", presses,
              p.P50, p.P99, p.Max);
  return 0;
}
