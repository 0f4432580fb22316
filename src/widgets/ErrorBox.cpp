#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>

namespace {

// The error box now on screen, if any, and the failures since it opened.
struct TOpenBox {
  QPointer<QMessageBox> Box;
  int Repeats = 0;
};

TOpenBox& OpenBox() {
  static TOpenBox open;
  return open;
}

QString RepeatNote(int Repeats) {
  return Repeats == 1 ? QStringLiteral("1 more failure while this message was shown.")
                      : QStringLiteral("%1 more failures while this message was shown.").arg(Repeats);
}

}  // namespace

void ShowErrorBox(const QString& Message) {
  TOpenBox& open = OpenBox();
  if (open.Box != nullptr) {
    open.Box->setInformativeText(RepeatNote(++open.Repeats));
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Where the hot keys are not the system's (no key grabs), F6 reaches the box as an ordinary key.
  const QShortcut closeKey(QKeySequence(Qt::Key_F6), &box, [] { CloseErrorBox(); });
  open = {&box, 0};
  box.exec();
}

bool CloseErrorBox() {
  const QPointer<QMessageBox> box = OpenBox().Box;
  if (box == nullptr || !box->isVisible()) {
    return false;
  }
  box->done(QMessageBox::Ok);
  return true;
}
