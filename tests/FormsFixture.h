#pragma once

#include <QLabel>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/Forms.h"
#include "clock/wMain.h"
#include "control/WControl.h"

// The four windows as the program creates them, shown, in a working directory of their own.
class TFormsFixture : public ::testing::Test {
 protected:
  TFormsFixture() {
    CreateForms();
    ShowForms();
  }
  ~TFormsFixture() override { DestroyForms(); }

  static TClockState& State() { return FrmMain->State(); }
  static bool Shown(const QWidget* Control) { return Control->isVisibleTo(Control->window()); }

  TWorkingDir FDir;
};
