#pragma once

#include <QWidget>

#include <cstdint>

// The control panel: modes, latched keys and the target-time text. The hot keys work it whether or not
// it is on screen.
class TFrmCntrl : public QWidget {
 public:
  static constexpr QSize kSize{285, 380};
  static constexpr QRgb kBackground = 0x2B2D2B;  // red 43, green 45, blue 43

  explicit TFrmCntrl(QWidget* Owner);
  ~TFrmCntrl() override;

  // Reads the panel's position, the audio start level and the input device from the settings file.
  void FormCreate();

  int32_t StartLevel() const { return FStartLevel; }
  int32_t InputDevNo() const { return FInputDevNo; }
  // 0 clock mode, 1 timer mode, 2 while the time editor is shown, 3 while the calculator is shown.
  int32_t Context() const { return FContext; }

 private:
  int32_t FStartLevel = 0;
  int32_t FInputDevNo = 0;
  int32_t FContext = 0;
};

extern TFrmCntrl* FrmCntrl;
