#pragma once

#include <QDialog>

// The time calculator: adds and subtracts a list of times, shown modally by the control panel.
class TFrmdentaku : public QDialog {
 public:
  static constexpr QSize kClientSize{1117, 569};

  explicit TFrmdentaku(QWidget* Owner);
  ~TFrmdentaku() override;

  // Reads the calculator's position from the settings file.
  void FormCreate();
};

extern TFrmdentaku* Frmdentaku;
