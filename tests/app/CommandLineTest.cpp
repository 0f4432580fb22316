#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

struct TCommandLineCase {
  QStringList Words;  // after the program's name
  bool NeedsNoWindowSystem;
  QString Error;  // empty: understood
  bool Sends;
  QString Command;
  QStringList Arguments;
};

TEST(CommandLineTest, EveryWordAfterSendCommandBelongsToTheCommandAndOtherWordsGetPlainMessages) {
  const QString unknown = QStringLiteral("unknown option '%1' (tavendry --help lists the options)");
  const TCommandLineCase cases[] = {
      {{}, false, {}, false, {}, {}},
      {{"--send", "status"}, true, {}, true, "status", {}},
      {{"--send=status"}, true, {}, true, "status", {}},
      // An argument that begins with "-" is the command's, whatever it is.
      {{"--send", "timer-set", "-00:00:01"}, true, {}, true, "timer-set", {"-00:00:01"}},
      {{"--send=timer-set", "-00:00:01"}, true, {}, true, "timer-set", {"-00:00:01"}},
      {{"--send", "key", "--help", "-v"}, true, {}, true, "key", {"--help", "-v"}},
      {{"--send", "key", "--", "f2"}, true, {}, true, "key", {"--", "f2"}},
      // Before the command, a word that is no option of the clock is named whole.
      {{"-00:00:01"}, false, unknown.arg("-00:00:01"), false, {}, {}},
      {{"--bogus", "--send", "status"}, true, unknown.arg("--bogus"), false, {}, {}},
      {{"-xyz"}, false, unknown.arg("-xyz"), false, {}, {}},
      {{"--send"}, true, "Missing value after '--send'.", false, {}, {}},
      {{"--help"}, true, {}, false, {}, {}},
      {{"-v"}, true, {}, false, {}, {}},
      // Words that are no option are left for the caller to refuse.
      {{"status"}, false, {}, false, {}, {"status"}},
      {{"--", "--send", "status"}, false, {}, false, {}, {"--send", "status"}},
  };
  for (const TCommandLineCase& c : cases) {
    const QStringList words = QStringList{"tavendry"} + c.Words;
    SCOPED_TRACE(words.join(u' ').toStdString());
    EXPECT_EQ(TCommandLine::NeedsNoWindowSystem(words), c.NeedsNoWindowSystem);
    TCommandLine commandLine;
    EXPECT_EQ(commandLine.Read(words), c.Error.isEmpty());
    EXPECT_EQ(commandLine.Error(), c.Error);
    if (!c.Error.isEmpty()) {
      continue;
    }
    EXPECT_EQ(commandLine.Sends(), c.Sends);
    EXPECT_EQ(commandLine.Command(), c.Command);
    EXPECT_EQ(commandLine.Arguments(), c.Arguments);
    EXPECT_EQ(commandLine.AsksForText(), c.Words.value(0) == "--help" || c.Words.value(0) == "-v");
  }
}

}  // namespace
