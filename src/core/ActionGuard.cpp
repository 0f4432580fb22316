#include "core/ActionGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <exception>

namespace {

// The error box now on screen, if any, and the failures since it opened. A hot key held down fails again
// with every repeat; each of those failures is counted in the box already shown instead of opening one
// more box inside its modal loop, which would nest without end.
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

// Above the program's own windows, which all stay on top.
void ShowErrorBox(const QString& Message) {
  TOpenBox& open = OpenBox();
  if (open.Box != nullptr) {
    open.Box->setInformativeText(RepeatNote(++open.Repeats));
    return;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  open = {&box, 0};
  box.exec();
}

TActionErrorReport& Report() {
  static TActionErrorReport report = ShowErrorBox;
  return report;
}

TActionFailureListener*& Listener() {
  static TActionFailureListener* listener = nullptr;
  return listener;
}

}  // namespace

TActionFailureListener::TActionFailureListener(TActionErrorReport OnFailure)
    : FOnFailure(std::move(OnFailure)), FOuter(std::exchange(Listener(), this)) {
}

TActionFailureListener::~TActionFailureListener() {
  Listener() = FOuter;
}

void RunAction(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& error) {
    const QString message = QString::fromStdString(error.what());
    if (Listener() != nullptr) {
      Listener()->FOnFailure(message);
    }
    Report()(message);
  }
}

TActionErrorReport SetActionErrorReport(TActionErrorReport Report) {
  return std::exchange(::Report(), std::move(Report));
}
