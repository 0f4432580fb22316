#pragma once

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "TempDir.h"
#include "app/Forms.h"
#include "clock/wMain.h"
#include "control/WControl.h"
#include "timeentry/TimeEditor.h"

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
  // What the time editor's display shows, as "hh:mm:ss".
  static QString EditorDisplay() { return FrmTimeSpin->DisplayText(); }

  // Queues Inside to run once the time editor is up, inside its modal loop (the next action opens it).
  // Inside must close the editor; should it stay open, that is a failure and the editor is closed.
  static void WhileEditorOpen(std::function<void()> Inside) {
    QTimer::singleShot(0, FrmTimeSpin, [Inside = std::move(Inside)] {
      Inside();
      if (FrmTimeSpin->isVisible()) {
        ADD_FAILURE() << "the editor stayed open";
        FrmTimeSpin->done(0);
      }
    });
  }

  TWorkingDir FDir;
};
