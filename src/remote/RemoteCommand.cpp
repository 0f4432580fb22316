/*
 * Holds the one table of remote commands and reads a request line against it into a
 * TRemoteCommand; the name list, the argument lookup and the help text are all drawn from that
 * same table. A parse gives either a command with an empty Error or no command with the text to
 * send back. It also builds and reads answer lines: a verdict word, then tab-separated fields,
 * then a newline. The builders turn tabs and line breaks in fields into blanks, so a reader can
 * split on tabs.
 */
#include "remote/RemoteCommand.h"

#include <QRegularExpression>

#include <array>

#include "control/HotKeyList.h"

namespace {

// One row per command; Help begins with the usage words (name and argument placeholder), which the
// argument-count error reuses.
struct TCommandSpec {
  const char* Name;
  TRemoteVerb Verb;
  TRemoteArgument Argument;
  const char* Help;
};

// The rows' order is the order of RemoteCommandNames and of the help lines; names are lower case
// because the parser lowers the first word before comparing.
constexpr std::array<TCommandSpec, 14> kCommands{{
    {"key", TRemoteVerb::Key, TRemoteArgument::KeyName,
     "key NAME         the hot key NAME as if pressed, in the present context: F1 to F6,\n"
     "                   Ctrl+KP0 to Ctrl+KP9, Ctrl+Left, Ctrl+Right"},
    {"clock", TRemoteVerb::Clock, TRemoteArgument::None, "clock            to clock mode"},
    {"timer", TRemoteVerb::Timer, TRemoteArgument::None, "timer            to timer mode"},
    {"start", TRemoteVerb::Start, TRemoteArgument::None, "start            starts the timer"},
    {"stop", TRemoteVerb::Stop, TRemoteArgument::None, "stop             stops the timer"},
    {"reset", TRemoteVerb::Reset, TRemoteArgument::None, "reset            sets the timer to 00:00:00"},
    {"up", TRemoteVerb::Up, TRemoteArgument::None, "up               the timer counts up"},
    {"down", TRemoteVerb::Down, TRemoteArgument::None, "down             the timer counts down"},
    {"standby", TRemoteVerb::Standby, TRemoteArgument::None, "standby          the stand-by key"},
    {"remaining", TRemoteVerb::Remaining, TRemoteArgument::RemainingMode,
     "remaining MODE   the time left to the target: off, hms or seconds"},
    {"timer-set", TRemoteVerb::TimerSet, TRemoteArgument::Time,
     "timer-set TIME   sets the timer to HH:MM:SS"},
    {"target-set", TRemoteVerb::TargetSet, TRemoteArgument::Time,
     "target-set TIME  sets the target time to HH:MM:SS"},
    {"status", TRemoteVerb::Status, TRemoteArgument::None,
     "status           prints the clock's state as key=value lines"},
    {"raise", TRemoteVerb::Raise, TRemoteArgument::None,
     "raise            brings the clock's windows to the front"},
}};

// A mode's index here is the RemMode value: off 0, hms 1, seconds 2.
constexpr std::array<const char*, 3> kRemainingModes{"off", "hms", "seconds"};

QString CommandNames() {
  return RemoteCommandNames().join(QStringLiteral(", "));
}

TRemoteParse Fail(const QString& Message) {
  return {std::nullopt, Message};
}

// "hh:mm:ss" with two to nine hour digits and minutes and seconds below 60. The clock counts in 64 bits,
// so every time the calculator can hand over is taken: nine hour digits are over a hundred thousand
// years, and a timer counting on from there stays far inside 64-bit milliseconds.
std::optional<QString> ReadTime(const QString& Text, TRemoteCommand& Command) {
  // Anchored at both ends, so the whole word must match: "1:00:00" (one hour digit) or "01:00:00x"
  // is refused here.
  static const QRegularExpression kTime(QStringLiteral("^([0-9]{2,9}):([0-9]{2}):([0-9]{2})$"));
  const QRegularExpressionMatch match = kTime.match(Text);
  if (!match.hasMatch()) {
    return QStringLiteral("'%1' is no time: give HH:MM:SS (two to nine hour digits)").arg(Text);
  }
  // The pattern admits only digits, so these conversions cannot fail, and nine hour digits fit
  // easily in 64 bits.
  const int64_t hours = match.captured(1).toLongLong();
  const int64_t minutes = match.captured(2).toInt();
  const int64_t seconds = match.captured(3).toInt();
  // The pattern lets minutes and seconds reach 99, so the range is checked here.
  if (minutes >= 60 || seconds >= 60) {
    return QStringLiteral("'%1' is no time: minutes and seconds go up to 59").arg(Text);
  }
  Command.TimeText = Text;
  // Example: "01:30:05" gives ((1 * 60 + 30) * 60 + 5) * 1000 = 5405000 ms; Command is written
  // only once the text is accepted.
  Command.TimeMs = ((hours * 60 + minutes) * 60 + seconds) * 1000;
  return std::nullopt;
}

}  // namespace

TRemoteParse ParseRemoteCommand(const QString& Line) {
  // Splits on runs of any whitespace and drops empty parts, so leading, trailing or doubled blanks
  // and tabs do not count; a blank line gives no words.
  const QStringList words = Line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) {
    return Fail(QStringLiteral("no command given (commands: %1)").arg(CommandNames()));
  }
  // Lowered so the name matches in any case; error messages echo the word as it was sent.
  const QString name = words[0].toLower();
  const TCommandSpec* entry = nullptr;
  for (const TCommandSpec& candidate : kCommands) {
    if (name == QLatin1String(candidate.Name)) {
      entry = &candidate;
    }
  }
  if (entry == nullptr) {
    return Fail(QStringLiteral("unknown command '%1' (commands: %2)").arg(words[0], CommandNames()));
  }
  const bool wantsArgument = entry->Argument != TRemoteArgument::None;
  if (!wantsArgument && words.size() > 1) {
    return Fail(QStringLiteral("%1 takes no argument").arg(name));
  }
  if (wantsArgument && words.size() != 2) {
    return Fail(
        QStringLiteral("%1 takes one argument (%2)")
            .arg(name, QString::fromLatin1(entry->Help).section(u' ', 0, 1, QString::SectionSkipEmpty)));
  }

  TRemoteCommand command;
  command.Verb = entry->Verb;
  switch (entry->Argument) {
    case TRemoteArgument::None:
      break;
    case TRemoteArgument::KeyName:
      // Hot keys are numbered from 1 and compared without case; Key stays 0 when no name matches,
      // and that 0 is the failure signal.
      for (int index = 1; index <= kHotKeyCount; ++index) {
        if (words[1].compare(QLatin1String(HotKeyName(index)), Qt::CaseInsensitive) == 0) {
          command.Key = index;
        }
      }
      if (command.Key == 0) {
        return Fail(QStringLiteral("unknown key '%1' (keys: F1 to F6, Ctrl+KP0 to Ctrl+KP9, Ctrl+Left, "
                                   "Ctrl+Right)")
                        .arg(words[1]));
      }
      break;
    case TRemoteArgument::RemainingMode: {
      const QString mode = words[1].toLower();
      // -1 marks "no mode matched"; 0 is a valid mode and cannot serve as the marker.
      command.RemMode = -1;
      for (size_t i = 0; i < kRemainingModes.size(); ++i) {
        if (mode == QLatin1String(kRemainingModes[i])) {
          command.RemMode = static_cast<int32_t>(i);
        }
      }
      if (command.RemMode < 0) {
        return Fail(QStringLiteral("unknown remaining display '%1' (off, hms or seconds)").arg(words[1]));
      }
      break;
    }
    case TRemoteArgument::Time:
      if (const std::optional<QString> error = ReadTime(words[1], command)) {
        return Fail(*error);
      }
      break;
  }
  return {command, {}};
}

std::optional<TRemoteArgument> RemoteCommandArgument(const QString& Name) {
  for (const TCommandSpec& entry : kCommands) {
    if (Name == QLatin1String(entry.Name)) {
      return entry.Argument;
    }
  }
  return std::nullopt;
}

QStringList RemoteCommandNames() {
  QStringList names;
  for (const TCommandSpec& entry : kCommands) {
    names << QString::fromLatin1(entry.Name);
  }
  return names;
}

QString RemoteCommandHelp() {
  QStringList lines;
  for (const TCommandSpec& entry : kCommands) {
    lines << QStringLiteral("  ") + QString::fromLatin1(entry.Help);
  }
  return lines.join(QLatin1Char('\n'));
}

namespace {

// Replaces each tab, LF and CR with a blank, e.g. "a\tb" becomes "a b", so a field can never split
// the answer line.
QString Field(QString Text) {
  for (QChar& c : Text) {
    if (c == u'\t' || c == u'\n' || c == u'\r') {
      c = u' ';
    }
  }
  return Text;
}

QByteArray Answer(const char* Verdict, const QStringList& Fields) {
  QByteArray line(Verdict);
  for (const QString& field : Fields) {
    // Each field is preceded by a tab; with no fields the line is just "ok\n".
    line += '\t' + Field(field).toUtf8();
  }
  return line + '\n';
}

}  // namespace

QByteArray RemoteOkAnswer(const QStringList& Fields) {
  return Answer("ok", Fields);
}

QByteArray RemoteErrorAnswer(const QString& Message) {
  return Answer("error", {Message});
}

QByteArray RemoteBusyAnswer() {
  return RemoteErrorAnswer(QStringLiteral("busy: too many open connections"));
}

// An exact byte comparison with the whole busy line, so the line tested must still carry its
// newline.
bool IsRemoteBusyAnswer(const QByteArray& Line) {
  return Line == RemoteBusyAnswer();
}

std::optional<TRemoteAnswer> ParseRemoteAnswer(const QByteArray& Line) {
  // Only one trailing newline is removed; a CR before it would stay in the last field.
  QByteArray text = Line;
  if (text.endsWith('\n')) {
    text.chop(1);
  }
  QStringList fields = QString::fromUtf8(text).split(QLatin1Char('\t'));
  // Splitting always yields at least one element, so takeFirst is sound; an empty line gives an
  // empty verdict and so no answer.
  const QString verdict = fields.takeFirst();
  if (verdict == QLatin1String("ok")) {
    return TRemoteAnswer{true, fields};
  }
  // An error must carry its reason as a field, while an ok may have none.
  if (verdict == QLatin1String("error") && !fields.isEmpty()) {
    return TRemoteAnswer{false, fields};
  }
  return std::nullopt;
}
