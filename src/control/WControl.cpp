#include "control/WControl.h"

#include "app/Settings.h"

TFrmCntrl* FrmCntrl = nullptr;

TFrmCntrl::TFrmCntrl(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(kBackground));
  setPalette(palette);
}

TFrmCntrl::~TFrmCntrl() = default;

void TFrmCntrl::FormCreate() {
  const TIniFile ini(SettingsFilePath());
  move(ini.ReadInteger("WATCH", "FormCntLeft", 0), ini.ReadInteger("WATCH", "FormCntTop", 0));
  FStartLevel = ini.ReadInteger("TRIGGER", "STARTLEVEL", -60);
  FInputDevNo = ini.ReadInteger("Main", "InputDevNo", 0);
  setFixedSize(kSize);
  FContext = 0;
}
