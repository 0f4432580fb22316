#pragma once

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "app/Application.h"
#include "calculator/CalculatorWindow.h"
#include "clock/ClockWindow.h"
#include "control/ClockOperations.h"
#include "control/ControlPanel.h"
#include "core/ClockModel.h"
#include "core/TimeText.h"
#include "timeentry/TimeEditor.h"
#include "widgets/PictureButton.h"

// A control of a window, found by its object name as a screen reader's tree would find it; fails the
// test when there is none of that name and type.
template <class TControl = QWidget>
TControl* Control(const QWidget& Window, const char* Name) {
  auto* control = dynamic_cast<TControl*>(Window.findChild<QWidget*>(QLatin1String(Name)));
  EXPECT_NE(control, nullptr) << "no control " << Name;
  return control;
}

inline QString LabelText(const QWidget& Window, const char* Name) {
  const QLabel* label = Control<QLabel>(Window, Name);
  return label != nullptr ? label->text() : QString();
}

// Whether a control shows, as far as its window goes.
inline bool Shown(const QWidget* Control) {
  return Control != nullptr && Control->isVisibleTo(Control->window());
}
inline bool Shown(const QWidget& Window, const char* Name) {
  return Shown(Control(Window, Name));
}

// The running clock as the program makes it, shown, in a working directory of its own.
class TAppFixture : public ::testing::Test {
 protected:
  TAppFixture() { Start(); }

  // The clock anew, from this settings file.
  void Restart(const std::string& Settings) {
    FApp.reset();
    FDir.WriteSettings(Settings);
    Start();
  }

  TApplication& App() { return *FApp; }
  TClockModel& Model() { return FApp->Model(); }
  TClockOperations& Operations() { return FApp->Operations(); }
  TClockWindow& Clock() { return FApp->ClockWindow(); }
  TControlPanel& Panel() { return FApp->Panel(); }
  TTimeEditor& Editor() { return FApp->Editor(); }
  TCalculatorWindow& Calculator() { return FApp->Calculator(); }

  // A timer value, with the text a time set of it would show.
  void SetTimer(int64_t Ms) {
    const TSplitTime split = SplitMs(Ms);
    Model().SetTimer(FormatHms(split.Hours, split.Minutes, split.Seconds), Ms);
  }

  // Clicks a control of the panel with the mouse.
  void ClickOnPanel(const char* Name) { QTest::mouseClick(Control(Panel(), Name), Qt::LeftButton); }
  bool PanelKeyDown(const char* Name) {
    const TPictureButton* key = Control<TPictureButton>(Panel(), Name);
    return key != nullptr && key->Down();
  }

  // Queues Inside to run once the time editor is up, inside its modal loop (the next action opens it).
  // Inside must close the editor; should it stay open, that is a failure and the editor is closed.
  void WhileEditorOpen(std::function<void()> Inside) {
    QTimer::singleShot(0, &Editor(), [this, Inside = std::move(Inside)] {
      Inside();
      if (Editor().isVisible()) {
        ADD_FAILURE() << "the editor stayed open";
        Editor().done(0);
      }
    });
  }

  TWorkingDir FDir;

 private:
  void Start() {
    FApp = std::make_unique<TApplication>();
    FApp->Show();
  }

  std::unique_ptr<TApplication> FApp;
};
