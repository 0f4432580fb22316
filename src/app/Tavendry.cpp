// The entry: four windows in a fixed order, then the event loop until the main window is closed.
#include <QApplication>

#include "app/Fonts.h"
#include "app/Forms.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavendry"));
  InstallFontSubstitutions();

  CreateForms();
  ShowForms();
  const int exitCode = QApplication::exec();
  DestroyForms();
  return exitCode;
}
