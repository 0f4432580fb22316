#include "widgets/ToolDialog.h"

TToolDialog::TToolDialog(QWidget* Owner, TToolBorderIcons Icons, QSize ClientSize)
    : QDialog(Owner, ToolWindowFlags(Icons)) {
  SetUpToolWindow(this, Icons, ClientSize);
  setModal(true);
}

void TToolDialog::EnsureContents() {
  if (!FContentsMade) {
    FContentsMade = true;
    CreateContents();
  }
}

// Made before the window is: the controls are shown with it and its first paint has them.
void TToolDialog::setVisible(bool Visible) {
  if (Visible) {
    EnsureContents();
  }
  QDialog::setVisible(Visible);
}
