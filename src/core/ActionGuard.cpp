#include "core/ActionGuard.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace {

// Above the program's own windows, which all stay on top.
void ShowErrorBox(const QString& Message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Message, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

TActionErrorReport& Report() {
  static TActionErrorReport report = ShowErrorBox;
  return report;
}

}  // namespace

void RunAction(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const std::exception& error) {
    Report()(QString::fromStdString(error.what()));
  }
}

TActionErrorReport SetActionErrorReport(TActionErrorReport Report) {
  return std::exchange(::Report(), std::move(Report));
}
