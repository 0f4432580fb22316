/*
 * Tests the web remote's parts with no server running. WebCommandLine turns a JSON body into one
 * command line, BearerMatches checks an Authorization header, and ReadWebSettings reads the token.
 * StatusJson and LivePageMessage build the JSON sent to pages, and TStatusPushFilter decides which
 * states a live page is sent. The last test replays the stored web fuzz inputs with
 * CheckWebRequest.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "FuzzReplay.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "WebRequestCheck.h"
#include "core/Settings.h"
#include "remote/web/StatusPushFilter.h"
#include "remote/web/WebCommand.h"
#include "remote/web/WebSettings.h"
#include "remote/web/WebStatus.h"

namespace {

struct TBodyCase {
  const char* Body;
  const char* Line;  // nullptr: refused
};

// An empty or null argument gives the bare command. A body must give exactly one command word and
// at most one argument word. Any blank inside either field is refused rather than split, including
// a no-break space, as are a NUL, a non-string or empty or missing command, a numeric argument, a
// non-object and JSON that does not parse.
TEST(WebCommandLineTest, BodiesBecomeOneCommandLineOrAreRefused) {
  const TBodyCase cases[] = {
      {R"({"command": "timer-set", "argument": "00:05:00"})", "timer-set 00:05:00"},
      {R"({"command": "start"})", "start"},
      {R"({"command": "start", "argument": ""})", "start"},
      {R"({"command": "start", "argument": null})", "start"},
      {R"({"command": "key", "argument": "ctrl+kp8"})", "key ctrl+kp8"},
      // A second word smuggled in through either field, in any kind of blank.
      {R"({"command": "start stop"})", nullptr},
      {R"({"command": "timer-set", "argument": "00:05:00 stop"})", nullptr},
      {R"({"command": "timer-set", "argument": "00:05:00\nstop"})", nullptr},
      {R"({"command": "start\tstop"})", nullptr},
      {R"({"command": "start\u00a0stop"})", nullptr},
      {R"({"command": "start\u0000"})", nullptr},
      // Not a command object.
      {R"({"command": 5})", nullptr},
      {R"({"command": ""})", nullptr},
      {R"({"argument": "00:05:00"})", nullptr},
      {R"({"command": "timer-set", "argument": 300})", nullptr},
      {R"(["start"])", nullptr},
      {"start", nullptr},
      {"", nullptr},
      {R"({"command": "start")", nullptr},
  };
  for (const TBodyCase& c : cases) {
    const TWebCommandLine line = WebCommandLine(QByteArray(c.Body));
    if (c.Line != nullptr) {
      // Compared as an optional, so a refused body (no line) fails here instead of passing as an
      // empty string.
      EXPECT_EQ(line.Line, std::optional<QString>(QString::fromUtf8(c.Line))) << c.Body;
    } else {
      // A refusal must also carry an error text.
      EXPECT_FALSE(line.Line) << c.Body;
      EXPECT_FALSE(line.Error.isEmpty()) << c.Body;
    }
  }
}

TEST(BearerTest, OnlyTheWholeTokenUnderTheBearerSchemeMatches) {
  const QByteArray token("s3cret-token");
  // One trailing space after the token still matches. The scheme must be exactly "Bearer" in this
  // case, and the token must match whole and in its case, with no prefix or extension.
  EXPECT_TRUE(BearerMatches("Bearer s3cret-token", token));
  EXPECT_TRUE(BearerMatches("Bearer s3cret-token ", token));
  for (const char* header :
       {"", "Bearer", "Bearer ", "s3cret-token", "Basic s3cret-token", "bearer s3cret-token",
        "Bearer s3cret-toke", "Bearer s3cret-token2", "Bearer S3CRET-TOKEN"}) {
    EXPECT_FALSE(BearerMatches(header, token)) << header;
  }
  // With no token configured, nothing matches, not even a header whose token is also empty.
  EXPECT_FALSE(BearerMatches("Bearer ", QByteArray())) << "no token set matches nothing";
}

TEST(WebSettingsTest, TheTokenIsReadBesideTheListenerSettings) {
  const TWorkingDir dir;
  // The token's value is trimmed at both ends and keeps its inner space, so " abc def " gives "abc
  // def"; with no Token key it is empty.
  dir.WriteSettings("[WEB]\nPort=8080\nListen=0.0.0.0\nToken= abc def \n");
  const TWebSettings settings = ReadWebSettings(TIniFile(SettingsFilePath()));
  EXPECT_EQ(settings.Listener.Port, 8080);
  EXPECT_EQ(settings.Token, QByteArray("abc def"));
  dir.WriteSettings("[WEB]\nPort=8080\n");
  EXPECT_TRUE(ReadWebSettings(TIniFile(SettingsFilePath())).Token.isEmpty());
}

TEST(StatusJsonTest, EachFieldKeepsItsType) {
  // 596 h 31 min 23 s is 2147483000 ms, just under 2^31, and it must be read back whole from the
  // JSON number.
  const TClockStatus status{{QStringLiteral("mode"), QStringLiteral("timer")},
                            {QStringLiteral("running"), true},
                            {QStringLiteral("timer_ms"), int64_t{596 * 3600000LL + 31 * 60000 + 23000}},
                            {QStringLiteral("remaining_text"), QString()}};
  const QJsonObject json = StatusJson(status);
  EXPECT_EQ(json.size(), 4);
  EXPECT_EQ(json.value(QStringLiteral("mode")).toString(), QStringLiteral("timer"));
  EXPECT_TRUE(json.value(QStringLiteral("running")).isBool());
  EXPECT_TRUE(json.value(QStringLiteral("running")).toBool());
  EXPECT_TRUE(json.value(QStringLiteral("timer_ms")).isDouble());
  EXPECT_EQ(json.value(QStringLiteral("timer_ms")).toInteger(), 596 * 3600000LL + 31 * 60000 + 23000);
  EXPECT_TRUE(json.value(QStringLiteral("remaining_text")).isString());

  // The four times are given as now, UTC offset, next change and next offset, so 1000, 3600, 5000
  // and 7200 land in now_ms, utc_offset_s, next_change_ms and next_utc_offset_s beside the status
  // object.
  const QJsonObject message =
      QJsonDocument::fromJson(LivePageMessage(status, {1000, 3600, 5000, 7200})).object();
  EXPECT_EQ(message.value(QStringLiteral("status")).toObject(), json);
  EXPECT_EQ(message.value(QStringLiteral("now_ms")).toInteger(), 1000);
  EXPECT_EQ(message.value(QStringLiteral("utc_offset_s")).toInt(), 3600);
  EXPECT_EQ(message.value(QStringLiteral("next_change_ms")).toInteger(), 5000);
  EXPECT_EQ(message.value(QStringLiteral("next_utc_offset_s")).toInt(), 7200);
}

// Builds the fields in a fixed order; the timer text is derived from TimerMs, so it changes with
// every value while the count runs.
TClockStatus Status(bool Running, const char* Direction, int64_t TimerMs, const char* Mode = "timer",
                    const char* RemainingText = "") {
  return {{QStringLiteral("mode"), QString::fromLatin1(Mode)},
          {QStringLiteral("running"), Running},
          {QStringLiteral("direction"), QString::fromLatin1(Direction)},
          {QStringLiteral("timer"), QStringLiteral("text of %1").arg(TimerMs)},
          {QStringLiteral("timer_ms"), TimerMs},
          {QStringLiteral("remaining_text"), QString::fromLatin1(RemainingText)}};
}

// A page counts from the last state it was sent: what it can work out is not sent again.
TEST(StatusPushFilterTest, SendsWhatAPageCannotWorkOut) {
  struct TStep {
    int64_t AtMs;
    TClockStatus Status;
    bool Sent;
    const char* Why;
  };
  // From the send at 100 ms of 300000 counting down: at 1100 the page expects 299000 and gets it.
  // At 1150 it expects 298950, gets 298700 and is 250 ms off, so nothing is sent. At 1200 it
  // expects 298900, gets 298500 and is 400 ms off, so it is sent. The tolerance therefore lies
  // between 250 and 400 ms.
  const TStep steps[] = {
      {0, Status(false, "up", 0), true, "the first state"},
      {50, Status(false, "up", 0), false, "nothing changed"},
      {100, Status(true, "down", 300000), true, "set, turned and started"},
      {200, Status(true, "down", 299900), false, "a step as counted"},
      {1100, Status(true, "down", 299000), false, "steps as counted"},
      {1150, Status(true, "down", 298700), false, "within the tolerance"},
      {1200, Status(true, "down", 298500), true, "strayed by more than the tolerance"},
      {1300, Status(true, "down", 298400, "timer", "00:10:00"), false, "the remaining text moves on its own"},
      {1400, Status(true, "down", 298300, "clock"), true, "to clock mode"},
      {1500, Status(false, "down", 298200, "clock"), true, "stopped"},
      {5000, Status(false, "down", 298200, "clock"), false, "a stopped timer stands"},
      {5100, Status(false, "down", 298150, "clock"), true, "a stopped timer set anew, by any amount"},
  };
  // One filter is fed the steps in order, since each answer depends on the last state it sent.
  TStatusPushFilter filter;
  for (const TStep& step : steps) {
    EXPECT_EQ(filter.ShouldSend(step.Status, step.AtMs), step.Sent) << step.Why;
  }
}

TEST(StatusPushFilterTest, AFieldAddedLaterIsSentWhenItChanges) {
  // A field outside the helper's set is still compared: the same value is not sent again, and a
  // new value is.
  TStatusPushFilter filter;
  TClockStatus status = Status(false, "up", 0);
  status.push_back({QStringLiteral("cue"), QStringLiteral("intro")});
  EXPECT_TRUE(filter.ShouldSend(status, 0));
  EXPECT_FALSE(filter.ShouldSend(status, 10));
  status.back().Value = QStringLiteral("act one");
  EXPECT_TRUE(filter.ShouldSend(status, 20));
}

// The fuzzer's seeds and every request on which the readers once failed, replayed with the fuzzer's checks.
TEST(WebPartsTest, FuzzCorpusAndRegressions) {
  ReplayFuzzInputs(TAVENDRY_FUZZ_DIR, {"web-corpus", "web-regressions"}, CheckWebRequest);
}

}  // namespace
