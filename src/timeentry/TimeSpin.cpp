#include "timeentry/TimeSpin.h"

#include "app/Settings.h"

TFrmTimeSpin* FrmTimeSpin = nullptr;

// A fixed tool window without any title-bar button: it closes only through its own keys.
TFrmTimeSpin::TFrmTimeSpin(QWidget* Owner)
    : QDialog(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("TIME EDITOR"));
  setModal(true);
  setFixedSize(kClientSize);
}

TFrmTimeSpin::~TFrmTimeSpin() = default;

void TFrmTimeSpin::FormCreate() {
  const TIniFile ini(SettingsFilePath());
  move(ini.ReadInteger("WATCH", "FormTimeEdtLeft", 0), ini.ReadInteger("WATCH", "FormTimeEdtTop", 0));
}
