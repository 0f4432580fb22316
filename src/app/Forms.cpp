#include "app/Forms.h"

#include "calculator/CalculatorWindow.h"
#include "clock/wMain.h"
#include "control/WControl.h"
#include "timeentry/TimeEditor.h"
#include "timer/SVATimer.h"

namespace {

// Sets the global instance before the creation handler runs, so that the handler can reach the windows
// created before it through their instances.
template <class TForm>
void CreateForm(TForm*& Reference, QWidget* Owner) {
  Reference = new TForm(Owner);
  Reference->FormCreate();
}

template <class TForm>
void DestroyForm(TForm*& Reference) {
  delete Reference;
  Reference = nullptr;
}

}  // namespace

void CreateForms() {
  CreateForm(FrmMain, nullptr);
  CreateForm(FrmCntrl, FrmMain);
  FrmTimeSpin = new TTimeEditor(FrmMain);
  Frmdentaku = new TCalculatorWindow(FrmMain);
}

void ShowForms() {
  // The clock's first tick runs before its window is shown, so that the first frame already has the face
  // and the time of day, not the window's placeholders until the timer's first period has passed.
  FrmMain->ClockTimerTimer(FrmMain->ClockTimer);
  FrmMain->show();
  FrmCntrl->show();
}

void DestroyForms() {
  DestroyForm(Frmdentaku);
  DestroyForm(FrmTimeSpin);
  DestroyForm(FrmCntrl);
  DestroyForm(FrmMain);
}
