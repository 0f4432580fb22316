#include "calculator/Dentaku.h"

#include "core/WindowPlacement.h"
#include "widgets/ToolWindow.h"

TFrmdentaku* Frmdentaku = nullptr;

// A fixed tool window with the close box alone.
TFrmdentaku::TFrmdentaku(QWidget* Owner) : QDialog(Owner, ToolWindowFlags(TToolBorderIcons::CloseBox)) {
  SetUpToolWindow(this, TToolBorderIcons::CloseBox, kClientSize);
  setWindowTitle(QStringLiteral("時間電卓"));
  setModal(true);
}

TFrmdentaku::~TFrmdentaku() = default;

void TFrmdentaku::FormCreate() {
  PlaceFromSettings(this, "FormDentLeft", "FormDentTop", kClientSize, TMissingKey::TakesZero);
}
