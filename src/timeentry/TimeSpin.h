#pragma once

#include "widgets/ToolDialog.h"

class TTimeKeypad;
class TTouchButton;

// The time editor: an h:m:s value typed on the six-digit keypad and confirmed with OK. The control panel
// presets its display, shows it modally and reads the three result texts when it has closed. The controls
// are made at the first preset or showing.
class TFrmTimeSpin : public TToolDialog {
 public:
  static constexpr QSize kClientSize{599, 377};

  explicit TFrmTimeSpin(QWidget* Owner);
  ~TFrmTimeSpin() override;

  // Reads the editor's position from the settings file.
  void FormCreate();
  // Every showing: the entry starts again at the right; the display keeps the caller's preset.
  void FormShow();
  void OK_BtnClick(QObject* Sender);

  // Shows the time (each 0 to 99) in a colour and moves the spinner to it.
  void PresetTime(int Hour, int Minute, int Second, const QColor& Colour);

  // The fields as the last OK found them: two characters each, empty before the first OK.
  QString FResultHour;
  QString FResultMin;
  QString FResultSec;

  // Controls, named as on the form.
  QWidget* MMPanel7 = nullptr;
  TTimeKeypad* Keypad = nullptr;
  TTouchButton* OK_Btn = nullptr;

 protected:
  void CreateContents() override;
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
};

extern TFrmTimeSpin* FrmTimeSpin;
