#pragma once

#include <QDialog>

// The time editor: an h:m:s value typed on a six-digit keypad, shown modally by the control panel.
class TFrmTimeSpin : public QDialog {
 public:
  static constexpr QSize kClientSize{599, 377};

  explicit TFrmTimeSpin(QWidget* Owner);
  ~TFrmTimeSpin() override;

  // Reads the editor's position from the settings file.
  void FormCreate();
};

extern TFrmTimeSpin* FrmTimeSpin;
