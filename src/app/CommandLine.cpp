/*
 * Turns the program's words into a request with QCommandLineParser. Read first puts a "--" after
 * --send COMMAND, so every later word is positional, then parses; on an unknown option it rewrites
 * the message to name the whole word. NeedsNoWindowSystem only scans the raw words, so it can run
 * before any application object exists. The other queries read the parser's state from the last
 * Read.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "remote/RemoteCommand.h"

namespace {

const QString kEndOfOptions = QStringLiteral("--");

bool IsSend(const QString& Word) {
  return Word == QLatin1String("--send") || Word.startsWith(QLatin1String("--send="));
}

// The words with "--" put after --send COMMAND, so that the parser takes every later word as the
// command's argument however it begins.
QStringList MarkEndOfOptions(QStringList Words) {
  // Starts at 1 to skip the program's name. A "--" given before any --send ends the scan and
  // leaves the words as they are.
  for (qsizetype index = 1; index < Words.size(); ++index) {
    if (Words[index] == kEndOfOptions) {
      break;
    }
    if (IsSend(Words[index])) {
      // "--send x" takes its command from the next word, so the marker goes two words on;
      // "--send=x" carries the command, so one. For example, {prog, --send, timer-set, -00:00:01}
      // gets "--" at index 3, just before "-00:00:01".
      const qsizetype end = Words[index] == QLatin1String("--send") ? index + 2 : index + 1;
      // When --send is the last word, end lies past the list and nothing is inserted; the parser
      // then reports the missing value itself.
      if (end <= Words.size()) {
        Words.insert(end, kEndOfOptions);
      }
      break;
    }
  }
  return Words;
}

// The name an option word gives ("--send=x" gives "send", "-h" gives "h").
QString OptionName(const QString& Word) {
  // Two dashes are stripped for a long option and one otherwise; the section before '=' drops any
  // value.
  const qsizetype dashes = Word.startsWith(kEndOfOptions) ? 2 : 1;
  return Word.mid(dashes).section(u'=', 0, 0);
}

}  // namespace

TCommandLine::TCommandLine()
    : FHelp(FParser.addHelpOption()),
      FVersion(FParser.addVersionOption()),
      FSend(QStringLiteral("send"),
            QStringLiteral(
                "Hands COMMAND (and its ARGUMENT) to the clock that runs on this display, prints its "
                "answer and exits: 0 done; 1 the command is unknown, malformed, refused or failed, "
                "with the reason on standard error; 2 no clock runs."),
            QStringLiteral("COMMAND")) {
  FParser.setApplicationDescription(
      QStringLiteral(
          "A studio clock that stays on top: time of day, stopwatch and countdown, worked by "
          "system-wide hot keys.\n\nCommands for --send, to the clock that runs on this display:\n") +
      RemoteCommandHelp());
  FParser.addOption(FSend);
  FParser.addPositionalArgument(QStringLiteral("ARGUMENT"),
                                QStringLiteral("The argument of the command sent."),
                                QStringLiteral("[ARGUMENT]"));
}

bool TCommandLine::NeedsNoWindowSystem(const QStringList& Words) {
  static const QStringList kTextOptions = {QStringLiteral("-h"), QStringLiteral("--help"),
                                           QStringLiteral("-?"), QStringLiteral("--help-all"),
                                           QStringLiteral("-v"), QStringLiteral("--version")};
  // The scan stops at "--", so a command's argument that begins with "-" is never read as a help
  // or version option.
  for (qsizetype index = 1; index < Words.size() && Words[index] != kEndOfOptions; ++index) {
    if (IsSend(Words[index]) || kTextOptions.contains(Words[index])) {
      return true;
    }
  }
  return false;
}

bool TCommandLine::Read(const QStringList& Words) {
  FWords = MarkEndOfOptions(Words);
  FError.clear();
  if (FParser.parse(FWords)) {
    return true;
  }
  // Errors other than unknown options, such as a missing value, keep the parser's own text.
  if (FParser.unknownOptionNames().isEmpty()) {
    FError = FParser.errorText();
    return false;
  }
  // The parser names the letters of an unknown word one by one; a person wants the word.
  QStringList known = FHelp.names() + FVersion.names() + FSend.names();
  known << QStringLiteral("help-all");
  // The search runs only up to the marker, so a command's argument is never reported. For "-xyz"
  // the parser reports x, y and z, and this finds "-xyz". A lone "-" is skipped. When no word
  // matches, the parser's first name is used instead.
  const auto end = std::find(FWords.cbegin() + 1, FWords.cend(), kEndOfOptions);
  const auto unknown = std::find_if(FWords.cbegin() + 1, end, [&known](const QString& Word) {
    return Word.size() > 1 && Word.startsWith(u'-') && !known.contains(OptionName(Word));
  });
  FError = QStringLiteral("unknown option '%1' (tavendry --help lists the options)")
               .arg(unknown != end ? *unknown : FParser.unknownOptionNames().constFirst());
  return false;
}

bool TCommandLine::AsksForText() const {
  return FParser.isSet(FHelp) || FParser.isSet(QStringLiteral("help-all")) || FParser.isSet(FVersion);
}

void TCommandLine::AnswerHelpAndVersion() {
  if (AsksForText()) {
    // The marked words are passed again so that process sees exactly what parse saw.
    FParser.process(FWords);  // prints and exits
  }
}

bool TCommandLine::Sends() const {
  return FParser.isSet(FSend);
}

QString TCommandLine::Command() const {
  return FParser.value(FSend);
}

QStringList TCommandLine::Arguments() const {
  return FParser.positionalArguments();
}
