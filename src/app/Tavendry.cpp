// The entry: the command line, four windows in a fixed order, then the event loop until the main window
// is closed.
#include <QApplication>
#include <QCommandLineParser>

#include "app/Fonts.h"
#include "app/Forms.h"

namespace {

// Whether the command line asks only for text (help or version), which needs no window system.
bool AsksForText(int argc, char* argv[]) {
  for (int index = 1; index < argc; ++index) {
    const QByteArray argument(argv[index]);
    if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "--help-all" ||
        argument == "-v" || argument == "--version") {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("Tavendry"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TAVENDRY_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A studio clock that stays on top: time of day, stopwatch and countdown, worked by "
                     "system-wide hot keys."));
  parser.addHelpOption();
  parser.addVersionOption();
  // Help and version are answered before any window system is opened, so they work without a display.
  if (AsksForText(argc, argv)) {
    const QCoreApplication core(argc, argv);
    parser.process(core);  // prints and exits
  }

  QApplication application(argc, argv);
  parser.process(application);  // an unknown option: a message and exit code 1
  QGuiApplication::setDesktopFileName(QStringLiteral(TAVENDRY_APP_ID));
  InstallFontSubstitutions();
  CreateForms();
  ShowForms();
  const int exitCode = QApplication::exec();
  DestroyForms();
  return exitCode;
}
