#include <X11/keysym.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/HotKeyAtoms.h"
#include "platform/hotkeys/x11/X11KeySyms.h"

namespace {

TEST(HotKeyAtomsTest, NamesAreCountedAndIdentifiersReused) {
  THotKeyAtoms atoms;
  const uint16_t first = atoms.Add("tavendry1");
  const uint16_t second = atoms.Add("tavendry2");
  EXPECT_EQ(first, 0xC000);
  EXPECT_EQ(second, 0xC001);
  EXPECT_EQ(atoms.Add("tavendry1"), first);
  atoms.Delete(first);
  EXPECT_EQ(atoms.Size(), 2u);  // one reference is left
  atoms.Delete(first);
  EXPECT_EQ(atoms.Size(), 1u);
  atoms.Delete(0x1234);                      // unknown: nothing happens
  EXPECT_EQ(atoms.Add("tavendry3"), first);  // the lowest free identifier
}

TEST(HotKeyAtomsTest, FullTableGivesZero) {
  THotKeyAtoms atoms;
  for (int i = 0; i < 0x4000; ++i) {
    ASSERT_NE(atoms.Add("a" + std::to_string(i)), 0);
  }
  EXPECT_EQ(atoms.Add("one too many"), 0);
}

TEST(X11KeySymsTest, KeyCodesOfTheHotKeysMapToTheirSymbols) {
  struct TCase {
    uint32_t VirtualKey;
    uint32_t Symbol;
    uint32_t WithoutNumLock;
  };
  const TCase cases[] = {
      {0x70, XK_F1, 0},
      {0x75, XK_F6, 0},
      {0x60, XK_KP_0, XK_KP_Insert},
      {0x65, XK_KP_5, XK_KP_Begin},
      {0x69, XK_KP_9, XK_KP_Prior},
      {0x25, XK_Left, 0},
      {0x27, XK_Right, 0},
      {0x41, 0, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(X11KeySyms::OfVirtualKey(c.VirtualKey), c.Symbol) << std::hex << c.VirtualKey;
    EXPECT_EQ(X11KeySyms::KeypadNavigation(c.VirtualKey), c.WithoutNumLock) << std::hex << c.VirtualKey;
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
  ASSERT_TRUE(keys->Register(nullptr, 0xC000, 0, HotKey::kVkF1));
  WakeUpsWhileRunning(100);

  testing::internal::CaptureStderr();
  server.Kill();
  const int wakeUps = WakeUpsWhileRunning(1000);
  const std::string said = testing::internal::GetCapturedStderr();

  RecordProperty("wake_ups_in_1s", wakeUps);
  EXPECT_LT(wakeUps, 100) << "the event loop spins on the broken connection";
  EXPECT_THAT(said, testing::HasSubstr("the hot keys no longer work"));
  EXPECT_EQ(said.find("hot keys"), said.rfind("hot keys")) << "said more than once: " << said;
  EXPECT_FALSE(keys->Register(nullptr, 0xC001, 0, HotKey::kVkF1 + 1));
  keys->Unregister(nullptr, 0xC000);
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
    EXPECT_FALSE(keys->Register(nullptr, 0xC000, 0, HotKey::kVkF1));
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
