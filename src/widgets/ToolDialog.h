#pragma once

#include <QDialog>

#include "widgets/ToolWindow.h"

// A modal tool window whose controls are made when it is first shown rather than with the window: a tool
// that is never opened costs neither their memory nor the fonts they measure. The window itself, with
// its title, size and place, exists from the start.
class TToolDialog : public QDialog {
 public:
  TToolDialog(QWidget* Owner, TToolBorderIcons Icons, QSize ClientSize);

  // Makes the controls, once; every showing does this first.
  void EnsureContents();
  void setVisible(bool Visible) override;

 protected:
  virtual void CreateContents() = 0;

 private:
  bool FContentsMade = false;
};
