#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The program's command line: --send COMMAND [ARGUMENT], help and version. Every word after
// --send COMMAND belongs to the command, a leading "-" included, so "--send timer-set -00:00:01" hands
// "-00:00:01" to timer-set, which says plainly that it is no time.
class TCommandLine {
 public:
  TCommandLine();

  // Whether the words ask only for help, the version or a command for the running clock: nothing that
  // needs a window system, so they are answered before one is opened.
  static bool NeedsNoWindowSystem(const QStringList& Words);

  // Reads the words (the program's own name first). False when a word is not understood; Error() then
  // says which in one plain line.
  bool Read(const QStringList& Words);
  const QString& Error() const { return FError; }

  bool AsksForText() const;  // help or version
  // Prints the help or the version and ends the program, when the words asked for one.
  void AnswerHelpAndVersion();
  bool Sends() const;
  QString Command() const;
  // The words that are no option: the command's argument with --send; otherwise words the clock does
  // not take.
  QStringList Arguments() const;

 private:
  QCommandLineParser FParser;
  QCommandLineOption FHelp;
  QCommandLineOption FVersion;
  QCommandLineOption FSend;
  QStringList FWords;  // as read, with the end of the options marked after --send COMMAND
  QString FError;
};
