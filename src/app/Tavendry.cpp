// The entry: the command line, the clock with its windows, then the event loop until the main window is
// closed.
#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

#include "app/Application.h"
#include "app/Fonts.h"
#include "core/ActionGuard.h"
#include "core/Settings.h"
#include "platform/X11Transport.h"
#include "remote/ClockInstance.h"
#include "remote/RemoteAddress.h"
#include "remote/RemoteClient.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteServer.h"
#include "remote/WindowSystem.h"
#include "remote/osc/OscEndpoint.h"
#include "widgets/ErrorBox.h"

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

// Whether the command line hands a command to the running clock, which needs no window system either.
bool Sends(int argc, char* argv[]) {
  for (int index = 1; index < argc; ++index) {
    const QByteArray argument(argv[index]);
    if (argument == "--send" || argument.startsWith("--send=")) {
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
      QStringLiteral(
          "A studio clock that stays on top: time of day, stopwatch and countdown, worked by "
          "system-wide hot keys.\n\nCommands for --send, to the clock that runs on this display:\n") +
      RemoteCommandHelp());
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption send(
      QStringLiteral("send"),
      QStringLiteral("Hands COMMAND (and its ARGUMENT) to the clock that runs on this display, prints its "
                     "answer and exits: 0 done; 1 the command is unknown, malformed, refused or failed, "
                     "with the reason on standard error; 2 no clock runs."),
      QStringLiteral("COMMAND"));
  parser.addOption(send);
  parser.addPositionalArgument(QStringLiteral("ARGUMENT"),
                               QStringLiteral("The argument of the command sent."),
                               QStringLiteral("[ARGUMENT]"));
  // Help and version are answered before any window system is opened, so they work without a display.
  if (AsksForText(argc, argv)) {
    const QCoreApplication core(argc, argv);
    parser.process(core);  // prints and exits
  }
  if (Sends(argc, argv)) {
    const QCoreApplication core(argc, argv);
    parser.process(core);
    return SendFromCommandLine(parser.value(send), parser.positionalArguments());
  }

  const QString windowSystemNote = ApplyWindowSystemChoice();
  PreferSocketForX11Pixels();
  QApplication application(argc, argv);
  parser.process(application);  // an unknown option: a message and exit code 1
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "tavendry: an argument without --send: %s\n",
                 qPrintable(parser.positionalArguments().join(QLatin1Char(' '))));
    return 1;
  }
  TClockInstance instance;
  if (int handedOver = 0; !instance.Claim(handedOver)) {
    return handedOver;
  }
  if (!windowSystemNote.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(windowSystemNote));
  }
  QGuiApplication::setDesktopFileName(QStringLiteral(TAVENDRY_APP_ID));
  InstallFontSubstitutions();
  SetActionErrorReport(ShowErrorBox);
  TApplication clock;
  clock.Show();
  // Commands from outside: a clock that cannot listen still works by its keys.
  TRemoteControl remoteControl(clock.Model(), clock.Operations(), clock.HotKeys(),
                               [&clock] { clock.Raise(); });
  TRemoteServer remoteServer(remoteControl);
  if (QString error; !remoteServer.Listen(RemoteServerName(), error)) {
    std::fprintf(stderr, "tavendry: commands from outside (--send) cannot reach this clock: %s\n",
                 qPrintable(error));
  }
  // Control surfaces over OSC, when the settings file turns them on.
  const std::unique_ptr<TOscEndpoint> osc =
      StartOscEndpoint(remoteControl, clock.Model(), TIniFile(SettingsFilePath()));
  return QApplication::exec();
}
