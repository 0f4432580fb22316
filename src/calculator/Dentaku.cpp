#include "calculator/Dentaku.h"

#include "core/WindowPlacement.h"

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
  PlaceFromSettings(this, "FormDentLeft", "FormDentTop", kClientSize, TMissingKey::TakesZero);
}
