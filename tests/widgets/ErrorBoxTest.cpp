#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QMessageBox* ShownBox() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
      return box;
    }
  }
  return nullptr;
}

// Where the hot keys are not the system's, F6 reaches the box as a key of its own and closes it, as
// CloseErrorBox does for the hot key; with no box open CloseErrorBox does nothing.
TEST(ErrorBoxTest, F6ClosesTheBox) {
  EXPECT_FALSE(CloseErrorBox());
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "the key on the box" : "CloseErrorBox");
    bool shown = false;
    bool closed = false;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = ShownBox();
      shown = box != nullptr;
      if (box == nullptr) {
        return;
      }
      if (byKey) {
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_F6);
      } else {
        EXPECT_TRUE(CloseErrorBox());
      }
      closed = !box->isVisible();
      if (!closed) {
        box->done(QMessageBox::Ok);
      }
    });
    ShowErrorBox(QStringLiteral("something failed"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed);
  }
}

}  // namespace
