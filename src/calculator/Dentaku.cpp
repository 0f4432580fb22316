#include "calculator/Dentaku.h"

#include "core/Settings.h"

TFrmdentaku* Frmdentaku = nullptr;

TFrmdentaku::TFrmdentaku(QWidget* Owner)
    : QDialog(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("時間電卓"));
  setModal(true);
  setFixedSize(kClientSize);
}

TFrmdentaku::~TFrmdentaku() = default;

void TFrmdentaku::FormCreate() {
  const TIniFile ini(SettingsFilePath());
  move(ini.ReadInteger("WATCH", "FormDentLeft", 0), ini.ReadInteger("WATCH", "FormDentTop", 0));
}
