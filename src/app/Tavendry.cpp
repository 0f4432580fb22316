// The entry: the command line, the clock with its windows, then the event loop until the main window is
// closed (or a signal to end arrives, which closes it).
#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Fonts.h"
#include "app/NetworkListeners.h"
#include "app/QuitSignals.h"
#include "clock/ClockWindow.h"
#include "core/ActionGuard.h"
#include "core/Settings.h"
#include "core/StandardError.h"
#include "platform/X11Transport.h"
#include "remote/ClockInstance.h"
#include "remote/RemoteAddress.h"
#include "remote/RemoteClient.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteServer.h"
#include "remote/WindowSystem.h"
#include "widgets/ErrorBox.h"

namespace {

// What the command line asks for when it is not the clock itself: the exit code, once help, the version
// or a command for the running clock is answered, or the words are not understood.
std::optional<int> AnswerCommandLine(TCommandLine& CommandLine, const QStringList& Words) {
  if (!CommandLine.Read(Words)) {
    SayOnStandardError(CommandLine.Error());
    return 1;
  }
  CommandLine.AnswerHelpAndVersion();
  if (CommandLine.Sends()) {
    return SendFromCommandLine(CommandLine.Command(), CommandLine.Arguments());
  }
  if (!CommandLine.Arguments().isEmpty()) {
    SayOnStandardError(
        QStringLiteral("an argument without --send: %1").arg(CommandLine.Arguments().join(QLatin1Char(' '))));
    return 1;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("Tavendry"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TAVENDRY_VERSION));
  PrefixQtMessages();

  TCommandLine commandLine;
  // Help, the version and --send are answered before any window system is opened, so they work without
  // a display.
  {
    QStringList words;
    for (int index = 0; index < argc; ++index) {
      words << QString::fromLocal8Bit(argv[index]);
    }
    if (TCommandLine::NeedsNoWindowSystem(words)) {
      const QCoreApplication core(argc, argv);
      if (const std::optional<int> exitCode = AnswerCommandLine(commandLine, QCoreApplication::arguments())) {
        return *exitCode;
      }
    }
  }

  const QString windowSystemNote = ApplyWindowSystemChoice();
  PreferSocketForX11Pixels();
  QApplication application(argc, argv);
  // The window system's own options are gone from the words by now.
  if (const std::optional<int> exitCode = AnswerCommandLine(commandLine, QCoreApplication::arguments())) {
    return *exitCode;
  }
  TClockInstance instance;
  if (int handedOver = 0; !instance.Claim(handedOver)) {
    return handedOver;
  }
  if (!windowSystemNote.isEmpty()) {
    SayOnStandardError(windowSystemNote);
  }
  QGuiApplication::setDesktopFileName(QStringLiteral(TAVENDRY_APP_ID));
  InstallFontSubstitutions();
  SetActionErrorReport(ShowErrorBox);
  TApplication clock;
  clock.Show();
  // A signal to end closes the main window, as its close box does.
  const TQuitSignals quitSignals([&clock] { clock.ClockWindow().close(); });
  // Commands from outside: a clock that cannot listen still works by its keys.
  TRemoteControl remoteControl(clock.Model(), clock.Operations(), clock.HotKeys(),
                               [&clock] { clock.Raise(); });
  TRemoteServer remoteServer(remoteControl);
  if (QString error; !remoteServer.Listen(RemoteServerName(), error)) {
    SayOnStandardError(
        QStringLiteral("commands from outside (--send) cannot reach this clock: %1").arg(error));
  }
  // The stage display and control surfaces over OSC, only when the settings file turns them on.
  const std::unique_ptr<QObject> listeners =
      StartNetworkListeners(clock.Model(), remoteControl, TIniFile(SettingsFilePath()));
  return QApplication::exec();
}
