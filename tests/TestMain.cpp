// The main of every widget test executable: an offscreen application with pretend hot keys and audio input,
// then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include "FakeGlobalHotKeys.h"
#include "FakeWaveIn.h"
#include "app/Fonts.h"
#include "core/ActionGuard.h"
#include "widgets/ErrorBox.h"

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  // Failures show in the program's error box unless a test records them.
  SetActionErrorReport(ShowErrorBox);
  // Tests never reserve the keys of the desktop they run on.
  SetGlobalHotKeysFactory([] { return std::make_unique<TFakeGlobalHotKeys>(); });
  // Nor do they record from its sound card; the tests of the real capture bring their own device.
  SetWaveInFactory([] { return std::make_unique<TFakeWaveIn>(); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
