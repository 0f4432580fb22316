// The endpoint's parts that need no socket: the state's addresses and types, the settings, the budget.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "OscTestMessages.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "core/ClockModel.h"
#include "core/Settings.h"
#include "remote/ClockStatus.h"
#include "remote/osc/OscMessages.h"
#include "remote/osc/OscSettings.h"
#include "remote/osc/SenderRateLimit.h"

namespace {

QString Decoded(const QByteArray& Datagram) {
  const std::optional<TOscDecoded> decoded = OscDecode(Datagram);
  return decoded ? decoded->Text() : QStringLiteral("<not OSC>");
}

// Every status value at its address with one typed argument, by the value's kind; a value added to the
// status gets an address the same way.
TEST(OscMessagesTest, StatusValuesAtTheirAddresses) {
  TClockModel model;
  model.SetMode(TClockMode::Timer);
  model.SetRunning(true);
  model.SetTimer(QStringLiteral("00:05:00"), 300000);
  QStringList sent;
  for (const TStatusField& field : ClockStatus(model)) {
    sent << Decoded(OscStateMessage(field));
  }
  const QStringList expected{
      "/tavendry/state/mode s timer",         "/tavendry/state/running i 1",
      "/tavendry/state/direction s up",       "/tavendry/state/timer s 00:05:00.0",
      "/tavendry/state/timer/ms i 300000",    "/tavendry/state/target s 00:00:00",
      "/tavendry/state/target/ms i 0",        "/tavendry/state/remaining s off",
      "/tavendry/state/remaining/text s ",    "/tavendry/state/tool s none",
      "/tavendry/state/standby i 0",          "/tavendry/state/trigger s off",
      "/tavendry/state/overtime i 0",         "/tavendry/state/cue s none",
      "/tavendry/state/remaining/cue s none", "/tavendry/state/sync s unknown",
      "/tavendry/state/sync/error/us i -1",
  };
  EXPECT_EQ(sent, expected);

  EXPECT_EQ(Decoded(OscStateMessage({QStringLiteral("sync_offset_ms"), int64_t{1} << 40})),
            "/tavendry/state/sync/offset/ms h 1099511627776");
  EXPECT_EQ(Decoded(OscStateMessage({QStringLiteral("timer_ms"), int64_t{-2147483648}})),
            "/tavendry/state/timer/ms i -2147483648");
  EXPECT_EQ(Decoded(OscStateMessage({QStringLiteral("trigger"), true})), "/tavendry/state/trigger i 1");
  EXPECT_EQ(Decoded(OscAnswer(true, QStringLiteral("/tavendry/start"))), "/tavendry/ok s /tavendry/start");
  EXPECT_EQ(Decoded(OscAnswer(false, QStringLiteral("läuft schon"))), "/tavendry/error s läuft schon");
}

TEST(OscSettingsTest, FeedbackTargets) {
  QStringList problems;
  const std::vector<TOscTarget> targets = ParseFeedbackTargets(
      QStringLiteral("127.0.0.1:9001, 192.168.1.20:12321 [::1]:7000 localhost:7001 companion:12321 "
                     "10.0.0.1 10.0.0.1:0 10.0.0.1:70000 [::1] 1.2.3.4:5:6"),
      problems);
  const std::vector<TOscTarget> expected{{QHostAddress("127.0.0.1"), 9001},
                                         {QHostAddress("192.168.1.20"), 12321},
                                         {QHostAddress("::1"), 7000},
                                         {QHostAddress("127.0.0.1"), 7001}};
  EXPECT_EQ(targets, expected);
  EXPECT_EQ(problems.size(), 6) << problems.join(u'\n').toStdString();
  EXPECT_TRUE(problems.value(0).startsWith(QStringLiteral("Feedback: 'companion:12321'")));
}

TEST(OscSettingsTest, SectionOfTheSettingsFile) {
  const TWorkingDir dir;
  dir.WriteSettings("[OSC]\nPort=12321\nListen=0.0.0.0\nAllow=10.0.0.0/8\nFeedback=10.0.0.5:9001\n");
  TOscSettings settings = ReadOscSettings(TIniFile(SettingsFilePath()));
  EXPECT_EQ(settings.Listener.Port, 12321);
  EXPECT_EQ(settings.Listener.Listen, QHostAddress(QHostAddress::AnyIPv4));
  EXPECT_TRUE(settings.Listener.Allows(QHostAddress("10.1.2.3")));
  EXPECT_FALSE(settings.Listener.Allows(QHostAddress("127.0.0.1")));
  EXPECT_EQ(settings.Feedback, (std::vector<TOscTarget>{{QHostAddress("10.0.0.5"), 9001}}));
  EXPECT_TRUE(settings.Problems.isEmpty());

  // Off: the section's other keys are not read, and nothing is said about them.
  dir.WriteSettings("[OSC]\nPort=0\nFeedback=nonsense\n");
  settings = ReadOscSettings(TIniFile(SettingsFilePath()));
  EXPECT_FALSE(settings.Listener.Enabled());
  EXPECT_TRUE(settings.Feedback.empty());
  EXPECT_TRUE(settings.Problems.isEmpty());

  dir.WriteSettings("[OSC]\nPort=12321\nAllow=10.0.0.0/33\nFeedback=x:1\n");
  settings = ReadOscSettings(TIniFile(SettingsFilePath()));
  EXPECT_EQ(settings.Problems.size(), 2) << settings.Problems.join(u'\n').toStdString();
}

// The README's [OSC] examples read without a problem and turn the endpoint on.
TEST(OscSettingsTest, TheReadmeExamplesReadAsWritten) {
  std::ifstream readme(TAVENDRY_README);
  ASSERT_TRUE(readme) << TAVENDRY_README;
  const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
  const std::string opening = "```ini\n[OSC]\n";
  int examples = 0;
  for (auto begin = text.find(opening); begin != std::string::npos; begin = text.find(opening, begin + 1)) {
    const auto end = text.find("```", begin + opening.size());
    ASSERT_NE(end, std::string::npos);
    const std::string example = text.substr(begin + 7, end - begin - 7);
    SCOPED_TRACE(example);
    ++examples;
    const TWorkingDir dir;
    dir.WriteSettings(example);
    const TOscSettings settings = ReadOscSettings(TIniFile(SettingsFilePath()));
    EXPECT_TRUE(settings.Listener.Enabled());
    EXPECT_FALSE(settings.Feedback.empty());
    EXPECT_EQ(settings.Problems, QStringList{});
  }
  EXPECT_GT(examples, 0);
}

TEST(SenderRateLimitTest, BurstThenRateThenRoomForNewSenders) {
  using namespace std::chrono_literals;
  TSenderRateLimit limit(100, 10, 2);
  const QHostAddress a("10.0.0.1"), b("10.0.0.2"), c("10.0.0.3");
  const TSenderRateLimit::TClock::time_point t0{};
  const auto taken = [&](const QHostAddress& Sender, int Packets, TSenderRateLimit::TClock::time_point At) {
    int count = 0;
    for (int i = 0; i < Packets; ++i) {
      count += limit.Take(Sender, At) ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(taken(a, 50, t0), 10);         // the burst, then nothing at the same instant
  EXPECT_EQ(taken(a, 50, t0 + 50ms), 5);   // 100 a second: five in 50 ms
  EXPECT_EQ(taken(b, 50, t0 + 50ms), 10);  // another sender has a budget of its own
  EXPECT_EQ(taken(a, 50, t0 + 10s), 10);   // a long pause refills no more than the burst
  // A third sender takes the place of the one heard from longest ago (b), and starts with a burst.
  EXPECT_EQ(taken(c, 50, t0 + 10s), 10);
  EXPECT_EQ(taken(a, 1, t0 + 10s), 0);  // a kept its place and its empty budget
}

}  // namespace
