#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/win32/HotKeysWin32Core.h"
#include "platform/hotkeys/win32/Win32KeyCodes.h"
#include "platform/hotkeys/x11/X11KeySyms.h"

namespace {

constexpr Qt::KeyboardModifiers kCtrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;

// What each backend makes of the keys a hot key can be: the X11 symbols (with the keypad's NumLock-off
// symbol) and the Windows key code with its modifier flags.
TEST(HotKeyCodesTest, EachBackendKnowsTheKeysOfTheHotKeys) {
  using namespace Win32HotKeys;
  struct TCase {
    THotKeyCombination Combination;
    uint32_t Symbol;
    uint32_t WithoutNumLock;
    uint32_t VirtualKey;
    uint32_t Flags;
  };
  const TCase cases[] = {
      {{Qt::Key_F1, Qt::NoModifier}, XK_F1, 0, kVkF1, 0},
      {{Qt::Key_F6, Qt::NoModifier}, XK_F6, 0, kVkF1 + 5, 0},
      {{Qt::Key_F24, Qt::ShiftModifier}, XK_F24, 0, kVkF1 + 23, kModShift},
      {{Qt::Key_0, kCtrlKeypad}, XK_KP_0, XK_KP_Insert, kVkNumpad0, kModControl},
      {{Qt::Key_5, kCtrlKeypad}, XK_KP_5, XK_KP_Begin, kVkNumpad0 + 5, kModControl},
      {{Qt::Key_9, Qt::KeypadModifier}, XK_KP_9, XK_KP_Prior, kVkNumpad0 + 9, 0},
      {{Qt::Key_Left, Qt::ControlModifier}, XK_Left, 0, kVkLeft, kModControl},
      {{Qt::Key_Right, Qt::AltModifier | Qt::MetaModifier}, XK_Right, 0, kVkRight, kModAlt | kModWin},
      // Keys no hot key is: a digit off the keypad, a letter, an arrow said to be on the keypad.
      {{Qt::Key_7, Qt::ControlModifier}, 0, 0, 0, kModControl},
      {{Qt::Key_A, Qt::NoModifier}, 0, 0, 0, 0},
      {{Qt::Key_Left, Qt::KeypadModifier}, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    const std::string key = std::to_string(static_cast<int>(c.Combination.Key)) + " " +
                            std::to_string(c.Combination.Modifiers.toInt());
    EXPECT_EQ(X11KeySyms::OfKey(c.Combination), c.Symbol) << key;
    EXPECT_EQ(X11KeySyms::KeypadNavigation(c.Combination), c.WithoutNumLock) << key;
    EXPECT_EQ(Win32KeyCodes::VirtualKey(c.Combination), c.VirtualKey) << key;
    EXPECT_EQ(Win32KeyCodes::ModifierFlags(c.Combination), c.Flags) << key;
  }
}

// A private X server for one test, which the test can take away.
class TPrivateXServer {
 public:
  TPrivateXServer() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
      return;
    }
    // The server picks a free display and writes its number to standard output once it accepts clients.
    FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    while (FServer.waitForReadyRead(10000)) {
      FLine += FServer.readAllStandardOutput();
      if (FLine.contains('\n')) {
        FDisplay = ":" + FLine.trimmed().toStdString();
        break;
      }
    }
    if (const char* previous = std::getenv("DISPLAY")) {
      FPrevious = previous;
    }
    if (FDisplay) {
      setenv("DISPLAY", FDisplay->c_str(), 1);
    }
  }
  ~TPrivateXServer() {
    Kill();
    if (FPrevious) {
      setenv("DISPLAY", FPrevious->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  bool Running() const { return FDisplay.has_value(); }
  void Kill() {
    FServer.kill();
    FServer.waitForFinished();
  }

 private:
  QProcess FServer;
  QByteArray FLine;
  std::optional<std::string> FDisplay;
  std::optional<std::string> FPrevious;
};

// Another client of the same X server: it presses keys through the X test extension, as a person would,
// and grabs keys as another program holding them would.
class TOtherClient {
 public:
  TOtherClient() : FConnection(xcb_connect(nullptr, nullptr)), FSymbols(xcb_key_symbols_alloc(FConnection)) {
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
  }
  ~TOtherClient() {
    xcb_key_symbols_free(FSymbols);
    xcb_disconnect(FConnection);
  }
  TOtherClient(const TOtherClient&) = delete;
  TOtherClient& operator=(const TOtherClient&) = delete;

  xcb_keycode_t Keycode(xcb_keysym_t Symbol) const {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(FSymbols, Symbol);
    const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
    std::free(codes);
    return code;
  }

  // Presses and releases a key while the given modifier keys are held; returns once the server has
  // handled it all.
  void Press(xcb_keysym_t Symbol, std::initializer_list<xcb_keysym_t> Held = {}) {
    for (const xcb_keysym_t held : Held) {
      Fake(XCB_KEY_PRESS, Keycode(held));
    }
    Fake(XCB_KEY_PRESS, Keycode(Symbol));
    Fake(XCB_KEY_RELEASE, Keycode(Symbol));
    for (const xcb_keysym_t held : Held) {
      Fake(XCB_KEY_RELEASE, Keycode(held));
    }
    Sync();
  }

  // Holds a key down (the server repeats it while it is held), and lets it go.
  void Hold(xcb_keysym_t Symbol) {
    Fake(XCB_KEY_PRESS, Keycode(Symbol));
    Sync();
  }
  void LetGo(xcb_keysym_t Symbol) {
    Fake(XCB_KEY_RELEASE, Keycode(Symbol));
    Sync();
  }

  // Gives a key code these symbols (NumLock off, NumLock on), as "xmodmap -e 'keycode N = A B'" does; a
  // code without symbols is no key any more.
  void MapKey(xcb_keycode_t Code, const std::vector<xcb_keysym_t>& Symbols) {
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(FConnection, xcb_get_keyboard_mapping(FConnection, Code, 1), nullptr);
    ASSERT_NE(map, nullptr);
    std::vector<xcb_keysym_t> row(map->keysyms_per_keycode, XCB_NO_SYMBOL);
    std::free(map);
    std::copy(Symbols.begin(), Symbols.end(), row.begin());
    xcb_change_keyboard_mapping(FConnection, 1, Code, static_cast<uint8_t>(row.size()), row.data());
    Sync();
    xcb_key_symbols_free(FSymbols);
    FSymbols = xcb_key_symbols_alloc(FConnection);
  }

  // The modifiers in effect now, lock modifiers included.
  uint16_t ModifierState() {
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), nullptr);
    const uint16_t mask = reply != nullptr ? reply->mask : 0;
    std::free(reply);
    return mask;
  }

  // Whether the server let this client grab the key with exactly these modifiers.
  bool Grab(xcb_keysym_t Symbol, uint16_t Modifiers) {
    xcb_generic_error_t* error =
        xcb_request_check(FConnection, xcb_grab_key_checked(FConnection, 1, FRoot, Modifiers, Keycode(Symbol),
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }
  void Ungrab(xcb_keysym_t Symbol, uint16_t Modifiers) {
    xcb_ungrab_key(FConnection, Keycode(Symbol), FRoot, Modifiers);
    Sync();
  }

 private:
  void Fake(uint8_t Type, xcb_keycode_t Code) {
    xcb_test_fake_input(FConnection, Type, Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  void Sync() {
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

  xcb_connection_t* FConnection;
  xcb_key_symbols_t* FSymbols;
  xcb_window_t FRoot = 0;
};

// The real X11 backend on a private X server, with another client that presses and holds keys. F12 under
// number 99 marks the end of a series of presses: the server and the backend keep the order of the keys,
// so what did not arrive before the mark never arrives.
class X11HotKeysTest : public testing::Test {
 protected:
  static constexpr int kMark = 99;

  void SetUp() override {
    if (!FServer.Running()) {
      GTEST_SKIP() << "no Xvfb";
    }
    FKeys = CreateGlobalHotKeys();
    FKeys->OnHotKey = [this](int Number) { FDelivered.push_back(Number); };
    FOther.emplace();
    ASSERT_TRUE(FKeys->Register(kMark, {Qt::Key_F12, Qt::NoModifier}));
  }

  // The numbers delivered for the presses that Presses makes.
  std::vector<int> Delivered(const std::function<void()>& Presses) {
    FDelivered.clear();
    Presses();
    FOther->Press(XK_F12);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !FDelivered.empty() && FDelivered.back() == kMark; }, 5000));
    std::vector<int> delivered = FDelivered;
    if (!delivered.empty() && delivered.back() == kMark) {
      delivered.pop_back();
    }
    return delivered;
  }

  TPrivateXServer FServer;
  std::unique_ptr<TGlobalHotKeys> FKeys;
  std::optional<TOtherClient> FOther;
  std::vector<int> FDelivered;
};

// A press is delivered as the number its combination was registered under, once per press; other keys
// and other modifiers are not.
TEST_F(X11HotKeysTest, APressIsDeliveredAsTheNumberOfItsCombination) {
  ASSERT_TRUE(FKeys->Register(7, {Qt::Key_F3, Qt::NoModifier}));
  ASSERT_TRUE(FKeys->Register(12, {Qt::Key_2, kCtrlKeypad}));
  ASSERT_TRUE(FKeys->Register(16, {Qt::Key_Left, Qt::ControlModifier}));
  EXPECT_THAT(Delivered([this] {
                FOther->Press(XK_F3);
                FOther->Press(XK_Left, {XK_Control_L});
                FOther->Press(XK_F3);
                FOther->Press(XK_KP_2, {XK_Control_L});
              }),
              testing::ElementsAre(7, 16, 7, 12));
  EXPECT_THAT(Delivered([this] {
                FOther->Press(XK_F4);                  // not registered
                FOther->Press(XK_F3, {XK_Control_L});  // registered without Ctrl
                FOther->Press(XK_Left);                // registered with Ctrl
                FOther->Press(XK_KP_2, {XK_Shift_L, XK_Control_L});
              }),
              testing::IsEmpty());
  EXPECT_FALSE(FKeys->Register(0, {Qt::Key_F5, Qt::NoModifier}));
  EXPECT_FALSE(FKeys->Register(20, {Qt::Key_A, Qt::NoModifier}));  // no key of the hot keys
}

// A keypad digit is one key whatever NumLock (or Caps Lock) makes of it.
TEST_F(X11HotKeysTest, KeypadDigitsArriveWithNumLockOnAndOff) {
  ASSERT_TRUE(FKeys->Register(3, {Qt::Key_7, kCtrlKeypad}));
  ASSERT_TRUE(FKeys->Register(15, {Qt::Key_0, kCtrlKeypad}));
  const auto numLock = [this] { return (FOther->ModifierState() & XCB_MOD_MASK_2) != 0; };
  const auto capsLock = [this] { return (FOther->ModifierState() & XCB_MOD_MASK_LOCK) != 0; };
  ASSERT_FALSE(numLock());
  // With NumLock off the keys carry KP_Home and KP_Insert; the digits' symbols find the same keys.
  EXPECT_THAT(Delivered([this] {
                FOther->Press(XK_KP_Home, {XK_Control_L});
                FOther->Press(XK_KP_Insert, {XK_Control_L});
              }),
              testing::ElementsAre(3, 15));
  FOther->Press(XK_Num_Lock);
  ASSERT_TRUE(numLock());
  EXPECT_THAT(Delivered([this] {
                FOther->Press(XK_KP_7, {XK_Control_L});
                FOther->Press(XK_KP_0, {XK_Control_L});
              }),
              testing::ElementsAre(3, 15));
  FOther->Press(XK_Caps_Lock);
  ASSERT_TRUE(capsLock());
  EXPECT_THAT(Delivered([this] { FOther->Press(XK_KP_7, {XK_Control_L}); }), testing::ElementsAre(3));
  FOther->Press(XK_Caps_Lock);
  FOther->Press(XK_Num_Lock);
}

// Unregister frees the key for other programs, in every lock state; a combination another program holds,
// even in one lock state only, is refused and leaves none of its other states held.
TEST_F(X11HotKeysTest, ReleaseFreesTheKeyAndAHeldKeyLeavesNothingBehind) {
  constexpr uint16_t kNumLock = XCB_MOD_MASK_2;
  ASSERT_TRUE(FKeys->Register(14, {Qt::Key_F5, Qt::NoModifier}));
  EXPECT_FALSE(FOther->Grab(XK_F5, 0));
  EXPECT_FALSE(FOther->Grab(XK_F5, kNumLock | XCB_MOD_MASK_LOCK));
  FKeys->Unregister(14);
  EXPECT_THAT(Delivered([this] { FOther->Press(XK_F5); }), testing::IsEmpty());
  EXPECT_TRUE(FOther->Grab(XK_F5, 0));
  EXPECT_TRUE(FOther->Grab(XK_F5, kNumLock | XCB_MOD_MASK_LOCK));
  FOther->Ungrab(XK_F5, 0);
  FOther->Ungrab(XK_F5, kNumLock | XCB_MOD_MASK_LOCK);

  ASSERT_TRUE(FOther->Grab(XK_F4, kNumLock));
  EXPECT_FALSE(FKeys->Register(10, {Qt::Key_F4, Qt::NoModifier}));
  EXPECT_TRUE(FOther->Grab(XK_F4, 0));
  EXPECT_TRUE(FOther->Grab(XK_F4, XCB_MOD_MASK_LOCK));
  // The number stays free: once the other program lets go, the key can be had under it.
  FOther->Ungrab(XK_F4, kNumLock);
  FOther->Ungrab(XK_F4, 0);
  FOther->Ungrab(XK_F4, XCB_MOD_MASK_LOCK);
  ASSERT_TRUE(FKeys->Register(10, {Qt::Key_F4, Qt::NoModifier}));
  EXPECT_THAT(Delivered([this] { FOther->Press(XK_F4); }), testing::ElementsAre(10));
}

// The keys of a keyboard mapping that swaps two pairs of our keys (F1 with F2, keypad 7 with keypad 8),
// and the mapping restored: each key is delivered as its own number at once, and every grab is taken.
TEST_F(X11HotKeysTest, SwappedKeysKeepTheirNumbersAndTheRestoreToo) {
  ASSERT_TRUE(FKeys->Register(1, {Qt::Key_F1, Qt::NoModifier}));
  ASSERT_TRUE(FKeys->Register(2, {Qt::Key_F2, Qt::NoModifier}));
  ASSERT_TRUE(FKeys->Register(3, {Qt::Key_7, kCtrlKeypad}));
  ASSERT_TRUE(FKeys->Register(4, {Qt::Key_8, kCtrlKeypad}));
  const xcb_keycode_t f1 = FOther->Keycode(XK_F1);
  const xcb_keycode_t f2 = FOther->Keycode(XK_F2);
  const xcb_keycode_t kp7 = FOther->Keycode(XK_KP_7);
  const xcb_keycode_t kp8 = FOther->Keycode(XK_KP_8);
  const auto pressAll = [this] {
    FOther->Press(XK_F1);
    FOther->Press(XK_F2);
    FOther->Press(XK_KP_Home, {XK_Control_L});  // keypad 7 with NumLock off
    FOther->Press(XK_KP_Up, {XK_Control_L});    // keypad 8
  };
  struct TMapping {
    const char* Name;
    std::vector<xcb_keysym_t> OnF1, OnF2, OnKp7, OnKp8;
  };
  const TMapping mappings[] = {
      {"swapped", {XK_F2}, {XK_F1}, {XK_KP_Up, XK_KP_8}, {XK_KP_Home, XK_KP_7}},
      {"restored", {XK_F1}, {XK_F2}, {XK_KP_Home, XK_KP_7}, {XK_KP_Up, XK_KP_8}},
  };
  for (const TMapping& mapping : mappings) {
    SCOPED_TRACE(mapping.Name);
    FOther->MapKey(f1, mapping.OnF1);
    FOther->MapKey(f2, mapping.OnF2);
    FOther->MapKey(kp7, mapping.OnKp7);
    FOther->MapKey(kp8, mapping.OnKp8);
    QTest::qWait(100);  // the backend reads of the change and grabs anew
    EXPECT_THAT(Delivered(pressAll), testing::ElementsAre(1, 2, 3, 4));
    for (const xcb_keysym_t key : {XK_F1, XK_F2}) {
      EXPECT_FALSE(FOther->Grab(key, 0)) << key << " is free";
    }
    for (const xcb_keysym_t key : {XK_KP_7, XK_KP_8}) {
      EXPECT_FALSE(FOther->Grab(key, XCB_MOD_MASK_CONTROL)) << key << " is free";
    }
  }
}

// A key that the keyboard has no key for is told from one that another program holds.
TEST_F(X11HotKeysTest, AKeyMissingFromTheMapIsNotSaidToBeHeld) {
  ASSERT_TRUE(FOther->Grab(XK_F5, 0));
  EXPECT_FALSE(FKeys->Register(14, {Qt::Key_F5, Qt::NoModifier}));
  EXPECT_TRUE(FKeys->HasKey({Qt::Key_F5, Qt::NoModifier}));
  const xcb_keycode_t f4 = FOther->Keycode(XK_F4);
  FOther->MapKey(f4, {});
  QTest::qWait(100);
  EXPECT_FALSE(FKeys->HasKey({Qt::Key_F4, Qt::NoModifier}));
  EXPECT_FALSE(FKeys->Register(10, {Qt::Key_F4, Qt::NoModifier}));
  EXPECT_FALSE(FKeys->HasKey({Qt::Key_A, Qt::NoModifier}));  // no key of the hot keys
  // Once the keyboard has it again, it can be had.
  FOther->MapKey(f4, {XK_F4});
  QTest::qWait(100);
  EXPECT_TRUE(FKeys->HasKey({Qt::Key_F4, Qt::NoModifier}));
  EXPECT_TRUE(FKeys->Register(10, {Qt::Key_F4, Qt::NoModifier}));
}

// A held key is delivered once as a press; the server's repeats of it come as repeats, until it is let go
// and pressed anew.
TEST_F(X11HotKeysTest, AHeldKeysRepeatsAreToldFromNewPresses) {
  ASSERT_TRUE(FKeys->Register(8, {Qt::Key_5, kCtrlKeypad}));
  std::vector<int> repeats;
  FKeys->OnHotKeyRepeat = [&](int Number) { repeats.push_back(Number); };
  EXPECT_THAT(Delivered([&] {
                FOther->Hold(XK_Control_L);
                FOther->Hold(XK_KP_Begin);
                // The server starts repeating after its delay (660 ms by default), then repeats every 40 ms.
                EXPECT_TRUE(QTest::qWaitFor([&] { return repeats.size() >= 3; }, 5000));
                FOther->LetGo(XK_KP_Begin);
                FOther->LetGo(XK_Control_L);
                FOther->Press(XK_KP_Begin, {XK_Control_L});
              }),
              testing::ElementsAre(8, 8));
  EXPECT_THAT(repeats, testing::Each(8));
}

// How often the event loop wakes up while it runs for Ms milliseconds.
int WakeUpsWhileRunning(int Ms) {
  int wakeUps = 0;
  const QMetaObject::Connection counting = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(counting);
  return wakeUps;
}

// The layer's own connection breaks while the program's windows live on (here they are offscreen): it
// says once that the hot keys are gone, stops listening instead of spinning on the dead socket, reserves
// nothing more and ends cleanly.
TEST(X11HotKeyLayerTest, LostConnectionStopsListening) {
  TPrivateXServer server;
  if (!server.Running()) {
    GTEST_SKIP() << "no Xvfb";
  }
  std::unique_ptr<TGlobalHotKeys> keys = CreateGlobalHotKeys();
  ASSERT_TRUE(keys->Register(1, {Qt::Key_F1, Qt::NoModifier}));
  WakeUpsWhileRunning(100);

  testing::internal::CaptureStderr();
  server.Kill();
  const int wakeUps = WakeUpsWhileRunning(1000);
  const std::string said = testing::internal::GetCapturedStderr();

  RecordProperty("wake_ups_in_1s", wakeUps);
  EXPECT_LT(wakeUps, 100) << "the event loop spins on the broken connection";
  EXPECT_THAT(said, testing::HasSubstr("the hot keys no longer work"));
  EXPECT_EQ(said.find("hot keys"), said.rfind("hot keys")) << "said more than once: " << said;
  EXPECT_FALSE(keys->Register(2, {Qt::Key_F2, Qt::NoModifier}));
  keys->Unregister(1);
  keys.reset();
}

// Without any X server the layer reserves nothing, and says nothing about a lost connection.
TEST(X11HotKeyLayerTest, NoDisplayReservesNothing) {
  const std::optional<std::string> previous =
      std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY")) : std::nullopt;
  setenv("DISPLAY", ":65000", 1);
  testing::internal::CaptureStderr();
  {
    std::unique_ptr<TGlobalHotKeys> keys = CreateGlobalHotKeys();
    EXPECT_FALSE(keys->Register(1, {Qt::Key_F1, Qt::NoModifier}));
    WakeUpsWhileRunning(100);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  if (previous) {
    setenv("DISPLAY", previous->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace
