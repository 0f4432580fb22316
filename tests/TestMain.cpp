// The main of every widget test executable: an offscreen application, then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include "app/Fonts.h"

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
