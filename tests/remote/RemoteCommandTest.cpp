/*
 * Checks the text side of remote control: reading a command line into a TRemoteCommand or an
 * error, the help text, the one-line ok and error answers and their reading back, the socket base
 * name built from user and display, the window-system choice for Wayland sessions, and the line
 * naming hot keys that cannot be had. Each test runs a table of inputs through one function and
 * compares what comes out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "QtPrinters.h"
#include "control/HotKeyDispatcher.h"
#include "remote/RemoteAddress.h"
#include "remote/RemoteCommand.h"
#include "remote/WindowSystem.h"

namespace {

using V = TRemoteVerb;

// Fields a verb does not use stay zero or empty, so comparing whole commands also checks that a
// key line carries no time and a timer-set line carries no key.
TRemoteCommand Command(V Verb, int Key = 0, int32_t RemMode = 0, QString TimeText = {}, int64_t TimeMs = 0) {
  return {Verb, Key, RemMode, std::move(TimeText), TimeMs};
}

struct TGoodLine {
  const char* Line;
  TRemoteCommand Expected;
};

// Verbs and key names are read without regard to case, and blanks or tabs around and between words
// are dropped. A time gives milliseconds, so 01:02:03 is (3600 + 120 + 3) × 1000 = 3723000. The
// pair 596:31:23 and 596:31:24 falls on both sides of the largest 32-bit signed value, and
// 999999999:59:59 gives 3599999999999000, which only fits because TimeMs is 64 bits.
TEST(RemoteCommandTest, GoodLinesReadAsTheirCommands) {
  const TGoodLine cases[] = {
      {"key f1", Command(V::Key, 1)},
      {"key F2", Command(V::Key, 2)},
      {"KEY Ctrl+KP7", Command(V::Key, 3)},
      {"key ctrl+kp5", Command(V::Key, 8)},
      {"key ctrl+kp0", Command(V::Key, 15)},
      {"key ctrl+left", Command(V::Key, 16)},
      {"key CTRL+RIGHT", Command(V::Key, 17)},
      {"key f6", Command(V::Key, 18)},
      {"  key \t f4  ", Command(V::Key, 10)},
      {"clock", Command(V::Clock)},
      {"timer", Command(V::Timer)},
      {"start", Command(V::Start)},
      {"Stop", Command(V::Stop)},
      {"reset", Command(V::Reset)},
      {"up", Command(V::Up)},
      {"down", Command(V::Down)},
      {"standby", Command(V::Standby)},
      {"remaining off", Command(V::Remaining, 0, 0)},
      {"remaining hms", Command(V::Remaining, 0, 1)},
      {"remaining SECONDS", Command(V::Remaining, 0, 2)},
      {"timer-set 00:00:00", Command(V::TimerSet, 0, 0, "00:00:00", 0)},
      {"timer-set 01:02:03", Command(V::TimerSet, 0, 0, "01:02:03", 3723000)},
      {"timer-set 99:59:59", Command(V::TimerSet, 0, 0, "99:59:59", 359999000)},
      {"timer-set 100:00:00", Command(V::TimerSet, 0, 0, "100:00:00", 360000000)},
      {"timer-set 596:31:23", Command(V::TimerSet, 0, 0, "596:31:23", 2147483000)},
      {"timer-set 596:31:24", Command(V::TimerSet, 0, 0, "596:31:24", 2147484000)},
      {"timer-set 3020:19:30", Command(V::TimerSet, 0, 0, "3020:19:30", 10873170000)},  // the calculator's
      {"target-set 3020:19:30", Command(V::TargetSet, 0, 0, "3020:19:30", 10873170000)},
      {"timer-set 999999999:59:59", Command(V::TimerSet, 0, 0, "999999999:59:59", 3599999999999000)},
      {"target-set 12:34:56", Command(V::TargetSet, 0, 0, "12:34:56", 45296000)},
      {"status", Command(V::Status)},
      {"raise", Command(V::Raise)},
  };
  for (const TGoodLine& c : cases) {
    SCOPED_TRACE(c.Line);
    const TRemoteParse parsed = ParseRemoteCommand(QString::fromUtf8(c.Line));
    // ASSERT ends the test before an empty Command would be read, and prints the parser's reason.
    ASSERT_TRUE(parsed.Command) << parsed.Error.toStdString();
    EXPECT_EQ(*parsed.Command, c.Expected);
  }
}

struct TBadLine {
  const char* Line;
  const char* ErrorPart;
};

// Hours need two to nine ASCII digits, so 1:02:03, ten hour digits and full-width digits all fail.
// Minutes and seconds go up to 59. A missing part, a sign or trailing text makes the value no
// time, and a verb given the wrong count of arguments says how many it takes.
TEST(RemoteCommandTest, BadLinesSayWhatIsWrong) {
  const TBadLine cases[] = {
      {"", "no command given"},
      {"   ", "no command given"},
      {"bogus", "unknown command 'bogus'"},
      {"key", "key takes one argument"},
      {"key f7", "unknown key 'f7'"},
      {"key kp5", "unknown key 'kp5'"},
      {"key ctrl+kp10", "unknown key"},
      {"key f1 f2", "key takes one argument"},
      {"start now", "start takes no argument"},
      {"status all", "status takes no argument"},
      {"remaining", "remaining takes one argument"},
      {"remaining on", "unknown remaining display 'on'"},
      {"timer-set", "timer-set takes one argument"},
      {"timer-set 1:02:03", "'1:02:03' is no time"},
      {"timer-set 0:00:00", "is no time"},
      {"timer-set 01:60:00", "minutes and seconds go up to 59"},
      {"timer-set 01:00:60", "minutes and seconds go up to 59"},
      {"timer-set 1000000000:00:00", "two to nine hour digits"},
      {"target-set 12:34", "is no time"},
      {"target-set -1:00:00", "is no time"},
      {"target-set 12:34:56x", "is no time"},
      {"timer-set １２:３４:５６", "is no time"},  // full-width digits are no digits here
  };
  for (const TBadLine& c : cases) {
    SCOPED_TRACE(c.Line);
    const TRemoteParse parsed = ParseRemoteCommand(QString::fromUtf8(c.Line));
    EXPECT_FALSE(parsed.Command);
    // Only part of the message is checked, so it may say more, as "unknown key" does for
    // ctrl+kp10.
    EXPECT_TRUE(parsed.Error.contains(QString::fromUtf8(c.ErrorPart))) << parsed.Error.toStdString();
  }
}

TEST(RemoteCommandTest, EveryCommandHasALineOfHelp) {
  const QString help = RemoteCommandHelp();
  for (const char* name : {"key NAME", "clock", "timer", "start", "stop", "reset", "up", "down", "standby",
                           "remaining MODE", "timer-set TIME", "target-set TIME", "status", "raise"}) {
    // Each entry must follow two spaces, so a name found only inside other text does not count.
    EXPECT_TRUE(help.contains(QStringLiteral("  ") + QString::fromLatin1(name))) << name;
  }
}

// An ok answer is "ok" and its fields joined by tabs, ending in one newline. A tab or newline
// inside a field becomes a space, so a, tab, b, newline, c comes back as "a b c", and an error
// answer carries its message the same way.
TEST(RemoteCommandTest, AnswersKeepToOneLineAndReadBack) {
  const QByteArray ok = RemoteOkAnswer({"mode=timer", "remaining_text=a\tb\nc"});
  EXPECT_EQ(ok, QByteArray("ok\tmode=timer\tremaining_text=a b c\n"));
  const std::optional<TRemoteAnswer> read = ParseRemoteAnswer(ok);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Ok);
  EXPECT_EQ(read->Fields, (QStringList{"mode=timer", "remaining_text=a b c"}));

  EXPECT_EQ(RemoteOkAnswer(), QByteArray("ok\n"));
  const std::optional<TRemoteAnswer> error = ParseRemoteAnswer(RemoteErrorAnswer("'0:' is not\na valid"));
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->Ok);
  EXPECT_EQ(error->Fields, QStringList{"'0:' is not a valid"});

  // A first word other than ok or error, an error with no message, and an empty answer do not read
  // as answers.
  EXPECT_FALSE(ParseRemoteAnswer("hello\n"));
  EXPECT_FALSE(ParseRemoteAnswer("error\n"));
  EXPECT_FALSE(ParseRemoteAnswer(""));
}

// The name is "tavendry-" followed by the X display's host and number. The screen after the dot is
// dropped, the colon after a host becomes an underscore, and a display whose dot has no screen
// number stays as given.
TEST(RemoteAddressTest, OneNamePerUserAndDisplay) {
  TRemoteSurroundings s{"/run/user/1000", "/tmp", ":0", "wayland-0", 1000};
  EXPECT_EQ(RemoteBaseName(s), QStringLiteral("tavendry-0"));
  // One display by host and number, whatever screen or spelling of the local socket names it.
  const std::pair<const char*, const char*> names[] = {
      {":0.0", "tavendry-0"},
      {"unix:0", "tavendry-0"},
      {"unix:0.1", "tavendry-0"},
      {":71", "tavendry-71"},
      {":71.0", "tavendry-71"},
      {"localhost:10.0", "tavendry-localhost_10"},
      {"localhost:10", "tavendry-localhost_10"},
      {"host.example:3.2", "tavendry-host.example_3"},
      {":71.x", "tavendry-71.x"},  // no screen number: left as it is
  };
  for (const auto& [display, name] : names) {
    s.Display = display;
    EXPECT_EQ(RemoteBaseName(s), QString::fromLatin1(name)) << display;
  }
  // Slashes become underscores as well, so the name holds no path separator.
  s.Display = ":1/../../x";
  EXPECT_EQ(RemoteBaseName(s), QStringLiteral("tavendry-1_.._.._x"));
  s.Display.clear();  // a Wayland clock without XWayland
  // Without an X display, the Wayland display's name is used in its place.
  EXPECT_EQ(RemoteBaseName(s), QStringLiteral("tavendry-wayland-0"));
  s.WaylandDisplay.clear();
  // With neither display, the name ends in "none".
  EXPECT_EQ(RemoteBaseName(s), QStringLiteral("tavendry-none"));
  // In the shared temporary folder the user's id keeps users apart.
  s = {{}, "/tmp", ":0", {}, 1000};
  // With the first field empty and only the shared temporary folder given, the user id comes
  // between the prefix and the display number.
  EXPECT_EQ(RemoteBaseName(s), QStringLiteral("tavendry-1000-0"));
  s.UserId = 1001;
  EXPECT_EQ(RemoteBaseName(s), QStringLiteral("tavendry-1001-0"));
}

// Platform is the platform the choice is expected to set, empty for none, and Note says whether a
// note is expected.
struct TSession {
  const char* SessionType;
  const char* WaylandDisplay;
  const char* Display;
  const char* Qpa;
  const char* Platform;  // set by the choice
  bool Note;
};

// Only a Wayland display together with an X display, and no Qpa, sets xcb, whatever the session
// type. A Qpa of xcb sets nothing but still gets the note, while wayland or offscreen get neither.
TEST(WindowSystemTest, WaylandSessionsRunThroughXWaylandUnlessTheUserChose) {
  const TSession cases[] = {
      {"x11", "", ":0", "", "", false},                 // plain X11
      {"", "", ":0", "", "", false},                    // no session type at all
      {"wayland", "wayland-0", ":0", "", "xcb", true},  // GNOME or KDE on Wayland with XWayland
      {"", "wayland-0", ":1", "", "xcb", true},         // a Wayland display without a session type
      {"wayland", "wayland-0", "", "", "", false},      // no XWayland: the hot-key layer speaks
      {"wayland", "wayland-0", ":0", "wayland", "", false},
      {"wayland", "wayland-0", ":0", "xcb", "", true},  // chosen X11 through XWayland: still said
      {"x11", "", ":0", "offscreen", "", false},
  };
  for (const TSession& c : cases) {
    SCOPED_TRACE(std::string(c.SessionType) + "/" + c.WaylandDisplay + "/" + c.Display + "/" + c.Qpa);
    const TWindowSystemChoice choice = ChooseWindowSystem(c.SessionType, c.WaylandDisplay, c.Display, c.Qpa);
    EXPECT_EQ(choice.Platform, QByteArray(c.Platform));
    EXPECT_EQ(!choice.Note.isEmpty(), c.Note);
    if (c.Note) {
      // What serves the hot keys there is the hot-key layer's line, once it knows.
      EXPECT_TRUE(choice.Note.contains(QStringLiteral("through XWayland")));
      EXPECT_FALSE(choice.Note.contains(QStringLiteral("hot keys")));
    }
  }
}

// With no reason and no keys the text is empty. Held keys are named by their labels in one
// comma-separated line, as 6, 8 and 16 give F3, Ctrl+KP5 and Ctrl+Left.
TEST(HotKeyReachTest, NamesTheKeysThatCannotBeHadInOneLine) {
  EXPECT_EQ(HotKeyReachText({}, {}), "");
  const std::string held = HotKeyReachText({}, {6, 8, 16});
  EXPECT_NE(held.find("F3, Ctrl+KP5, Ctrl+Left"), std::string::npos) << held;
  EXPECT_EQ(held.find('\n'), std::string::npos);
  // When a reason is given, the text says there are no system-wide hot keys and points to --send,
  // naming no held key.
  const std::string none =
      HotKeyReachText("the windows are on \"wayland\", the hot keys need \"xcb\"", {1, 2, 3});
  EXPECT_NE(none.find("no system-wide hot keys"), std::string::npos) << none;
  EXPECT_NE(none.find("--send"), std::string::npos);
  EXPECT_EQ(none.find("F1"), std::string::npos) << "no key is held by another program then";
  // A key the keyboard lacks is not said to be another program's.
  const std::string missing = HotKeyReachText({}, {}, {8});
  EXPECT_NE(missing.find("the keyboard has no key for these hot keys: Ctrl+KP5"), std::string::npos)
      << missing;
  EXPECT_EQ(missing.find("another program"), std::string::npos) << missing;
  // A held key and a missing one are told in two clauses of the same line, separated by a
  // semicolon.
  const std::string both = HotKeyReachText({}, {6}, {8});
  EXPECT_NE(both.find("holds these hot keys, which do not reach the clock: F3; the keyboard"),
            std::string::npos)
      << both;
}

}  // namespace
