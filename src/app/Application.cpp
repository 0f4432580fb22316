#include "app/Application.h"

#include <QApplication>

#include <chrono>

#include "calculator/CalculatorWindow.h"
#include "clock/ClockWindow.h"
#include "control/ClockOperations.h"
#include "control/ControlPanel.h"
#include "control/HotKeyDispatcher.h"
#include "control/StandbyInput.h"
#include "core/ClockModel.h"
#include "core/CueRules.h"
#include "core/Settings.h"
#include "platform/TimeSync.h"
#include "timeentry/TimeEditor.h"

TApplication::TApplication()
    : FModel(std::make_unique<TClockModel>(ReadCueRules(TIniFile(SettingsFilePath())))),
      FStandbyInput(std::make_unique<TStandbyInput>()),
      FClockWindow(std::make_unique<TClockWindow>(*FModel)),
      FPanel(std::make_unique<TControlPanel>(*FModel, *FStandbyInput, FClockWindow.get())),
      FEditor(std::make_unique<TTimeEditor>(FClockWindow.get())),
      FCalculator(std::make_unique<TCalculatorWindow>(FClockWindow.get())),
      FOperations(std::make_unique<TClockOperations>(*FModel, *FEditor, *FCalculator, *FStandbyInput)),
      FHotKeys(std::make_unique<THotKeyDispatcher>(*FModel, *FOperations, *FEditor, *FCalculator)) {
  QObject::connect(FPanel.get(), &TControlPanel::OperationChosen, FOperations.get(),
                   [this](TOperation Operation) { FOperations->Run(Operation); });
  QObject::connect(FOperations.get(), &TClockOperations::Ran, FPanel.get(), &TControlPanel::ShowOperationRan);
  FHotKeys->Reserve();
  // The system clock's synchronisation, read every few seconds on the clock tick that runs anyway.
  FTimeSync = std::make_unique<TTimeSyncWatch>();
  QObject::connect(FTimeSync.get(), &TTimeSyncWatch::Changed, FModel.get(), &TClockModel::SetTimeSync);
  QObject::connect(FModel.get(), &TClockModel::SecondShown, FTimeSync.get(), [this] {
    if (FSecondsToSyncPoll-- == 0) {
      FSecondsToSyncPoll = kSyncPollSeconds - 1;
      FTimeSync->Poll();
    }
  });
  // Hot keys that could not be had are tried again now and then, on the same tick.
  FRetryHotKeys = QObject::connect(FModel.get(), &TClockModel::SecondShown, FModel.get(),
                                   [this] { FHotKeys->Retry(std::chrono::steady_clock::now()); });
}

// The hot keys go first, so that no key reaches a window on its way out; the windows in the reverse order
// of their making.
TApplication::~TApplication() {
  QObject::disconnect(FRetryHotKeys);
  FTimeSync.reset();
  FHotKeys.reset();
  FOperations.reset();
  FCalculator.reset();
  FEditor.reset();
  FPanel.reset();
  FClockWindow.reset();
}

void TApplication::Show() {
  // The clock's first tick runs before its window is shown, so that the first frame already has the face
  // and the time of day, not the window's placeholders until the timer's first period has passed.
  FClockWindow->ClockTick();
  FClockWindow->show();
  FPanel->show();
}

void TApplication::Raise() {
  for (QWidget* window : {static_cast<QWidget*>(FClockWindow.get()), static_cast<QWidget*>(FPanel.get()),
                          QApplication::activeModalWidget()}) {
    if (window != nullptr && window->isVisible()) {
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->raise();
      window->activateWindow();
    }
  }
}
