// The endpoint over real UDP sockets on the loopback, with the real clock behind it.
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "OscTestMessages.h"
#include "QtPrinters.h"
#include "control/HotKeyDispatcher.h"
#include "remote/RemoteControl.h"
#include "remote/osc/OscEndpoint.h"

namespace {

// A surface or a feedback target: a socket of its own on the loopback that keeps what it receives.
class TOscPeer {
 public:
  TOscPeer() { EXPECT_TRUE(FSocket.bind(QHostAddress::LocalHost, 0)); }
  uint16_t Port() const { return FSocket.localPort(); }
  void Send(const QByteArray& Datagram, uint16_t To) {
    FSocket.writeDatagram(Datagram, QHostAddress::LocalHost, To);
  }
  // What came in since the last call, decoded.
  QStringList Received() {
    QStringList texts;
    while (FSocket.hasPendingDatagrams()) {
      QByteArray datagram(static_cast<qsizetype>(FSocket.pendingDatagramSize()), Qt::Uninitialized);
      FSocket.readDatagram(datagram.data(), datagram.size());
      const std::optional<TOscDecoded> decoded = OscDecode(datagram);
      texts << (decoded ? decoded->Text() : QStringLiteral("<not OSC>"));
    }
    return texts;
  }
  // Waits for the answer to what was sent (ok or error) and returns everything received up to it.
  QStringList UntilAnswer() {
    QStringList texts;
    const bool answered = QTest::qWaitFor(
        [&] {
          texts << Received();
          return !texts.isEmpty() && texts.last().startsWith(QStringLiteral("/tavendry/")) &&
                 (texts.last().startsWith(QStringLiteral("/tavendry/ok")) ||
                  texts.last().startsWith(QStringLiteral("/tavendry/error")));
        },
        5000);
    EXPECT_TRUE(answered) << texts.join(u'\n').toStdString();
    return texts;
  }
  // Lets the event loop run a while; whatever arrives is returned.
  QStringList After(int Ms) {
    QTest::qWait(Ms);
    return Received();
  }

 private:
  QUdpSocket FSocket;
};

class OscEndpointTest : public TAppFixture {
 protected:
  OscEndpointTest() : FControl(Model(), Operations(), App().HotKeys(), [this] { App().Raise(); }) {}

  // An endpoint on a port the system chooses, for the clock's model or another.
  std::unique_ptr<TOscEndpoint> Endpoint(const TClockModel& StateOf, std::vector<TOscTarget> Feedback = {},
                                         const QString& Allow = QStringLiteral("127.0.0.1")) {
    TOscSettings settings;
    QStringList problems;
    settings.Listener.Allow = ParseAllowList(Allow, problems);
    settings.Feedback = std::move(Feedback);
    auto endpoint = std::make_unique<TOscEndpoint>(FControl, StateOf, std::move(settings));
    QString error;
    EXPECT_TRUE(endpoint->Listen(error)) << error.toStdString();
    return endpoint;
  }

  TRemoteControl FControl;
};

TEST_F(OscEndpointTest, EachRequestAnsweredToItsSender) {
  const std::unique_ptr<TOscEndpoint> endpoint = Endpoint(Model());
  TOscPeer surface;
  const auto exchange = [&](const QByteArray& Datagram) {
    surface.Send(Datagram, endpoint->Port());
    return surface.UntilAnswer();
  };
  EXPECT_EQ(exchange(OscDatagram("/tavendry/timer")), QStringList{"/tavendry/ok s /tavendry/timer"});
  EXPECT_EQ(exchange(OscDatagram("/tavendry/timer/set", {int32_t{300}})),
            QStringList{"/tavendry/ok s /tavendry/timer/set"});
  EXPECT_EQ(Model().TimerMs(), 300000);
  EXPECT_EQ(exchange(OscDatagram("/tavendry/start", {1.0f})), QStringList{"/tavendry/ok s /tavendry/start"});
  EXPECT_TRUE(Model().Running());
  // A button's release does nothing and is not answered; the next press is.
  surface.Send(OscDatagram("/tavendry/stop", {int32_t{0}}), endpoint->Port());
  EXPECT_EQ(exchange(OscDatagram("/tavendry/status", {int32_t{1}})).size(), 12);
  EXPECT_TRUE(Model().Running());
  EXPECT_EQ(exchange(OscDatagram("/tavendry/stop", {int32_t{1}})),
            QStringList{"/tavendry/ok s /tavendry/stop"});

  const QStringList status = exchange(OscDatagram("/tavendry/status"));
  ASSERT_EQ(status.size(), 12);
  EXPECT_EQ(status[0], "/tavendry/state/mode s timer");
  EXPECT_EQ(status[1], "/tavendry/state/running i 0");
  EXPECT_EQ(status.last(), "/tavendry/ok s /tavendry/status");

  // Refusals: the table's reading, an operation the mode does not offer, an address that is none.
  EXPECT_EQ(exchange(OscDatagram("/tavendry/target/set", {std::string("7:00")})),
            QStringList{"/tavendry/error s '7:00' is no time: give HH:MM:SS (two to nine hour digits)"});
  EXPECT_EQ(exchange(OscDatagram("/tavendry/clock")), QStringList{"/tavendry/ok s /tavendry/clock"});
  const QStringList refused = exchange(OscDatagram("/tavendry/start"));
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused[0].startsWith(QStringLiteral("/tavendry/error s "))) << refused[0].toStdString();
  EXPECT_FALSE(Model().Running());
  EXPECT_TRUE(exchange(OscDatagram("/tavendry/nothing"))
                  .value(0)
                  .startsWith(QStringLiteral("/tavendry/error s unknown address '/tavendry/nothing'")));
  EXPECT_EQ(endpoint->Counts().Taken, 11u);
}

// Packets from outside Allow and beyond a sender's budget are dropped before they are read and counted;
// malformed ones are counted as well; none of them runs anything.
TEST_F(OscEndpointTest, DropsAreCountedAndRunNothing) {
  const std::unique_ptr<TOscEndpoint> endpoint = Endpoint(Model());
  const QByteArray timer = OscDatagram("/tavendry/timer");
  endpoint->Take(timer.constData(), timer.size(), QHostAddress("127.0.0.2"), 9);
  QTest::qWait(50);
  EXPECT_EQ(Model().Mode(), TClockMode::Clock);
  EXPECT_EQ(endpoint->Counts().NotAllowed, 1u);

  const QByteArray garbage("\x01\x02\x03", 3);
  for (int packet = 0; packet < 300; ++packet) {
    endpoint->Take(garbage.constData(), garbage.size(), QHostAddress::LocalHost, 0);
  }
  EXPECT_EQ(endpoint->Counts().Malformed + endpoint->Counts().OverRate, 300u);
  EXPECT_GE(endpoint->Counts().OverRate, 300u - TOscEndpoint::kSenderBurst - 1);
  EXPECT_EQ(endpoint->Counts().Taken, 0u);
}

// The feedback target gets every value at the start, then what changes, each once; a running timer's
// steps that come closer than a tenth go out with the next; every value again on every fifth second; nothing
// else.
TEST_F(OscEndpointTest, FeedbackPushesChangesAndKeepAlive) {
  TClockModel state;  // a model of its own, so that the clock's real seconds do not count here
  TOscPeer target;
  const std::unique_ptr<TOscEndpoint> endpoint = Endpoint(state, {{QHostAddress::LocalHost, target.Port()}});
  QStringList all;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        all << target.Received();
        return all.size() >= 11;
      },
      5000));
  EXPECT_EQ(all.size(), 11);
  EXPECT_EQ(all.value(0), "/tavendry/state/mode s clock");

  state.SetMode(TClockMode::Timer);
  state.SetRunning(true);
  QStringList changes;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        changes << target.Received();
        return changes.size() >= 2;
      },
      5000));
  EXPECT_EQ(changes, (QStringList{"/tavendry/state/mode s timer", "/tavendry/state/running i 1"}));

  // Steps of the running timer that come closer than a tenth after a push (a stall's periods delivered
  // together) wait for the next step, which carries the latest values.
  for (int step = 0; step < 5; ++step) {
    state.StepTimer(100);
  }
  EXPECT_EQ(target.After(150), QStringList{});
  state.StepTimer(100);
  QStringList steps;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        steps << target.Received();
        return steps.size() >= 2;
      },
      5000));
  steps << target.After(150);
  EXPECT_EQ(steps, (QStringList{"/tavendry/state/timer s 00:00:00.6", "/tavendry/state/timer/ms i 600"}));
  // A stopped timer's change goes out at once, however soon after the last push.
  state.SetRunning(false);
  state.SetTimer(QStringLiteral("00:05:00"), 300000);
  QStringList stopped;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        stopped << target.Received();
        return stopped.size() >= 3;
      },
      5000));
  EXPECT_EQ(stopped, (QStringList{"/tavendry/state/running i 0", "/tavendry/state/timer s 00:05:00.0",
                                  "/tavendry/state/timer/ms i 300000"}));

  for (int second = 1; second <= 4; ++second) {
    state.ShowSecond(12, 0, second);
  }
  EXPECT_EQ(target.After(200), QStringList{});
  state.ShowSecond(12, 0, 5);
  EXPECT_EQ(target.Received().size(), 11);
  EXPECT_EQ(target.After(200), QStringList{});
}

}  // namespace
