#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ClockModel.h"
#include "remote/ClockStatus.h"
#include "remote/osc/OscSettings.h"
#include "remote/osc/SenderRateLimit.h"

class TIniFile;
class TRemoteControl;

// The clock's OSC endpoint: one UDP socket served by the main event loop. Each datagram's sender is
// checked against the allow-list and its packet budget before a byte of it is decoded; what passes is
// read by liblo into a command of the one command table and run by the remote control, which answers
// /tavendry/ok or /tavendry/error to the sender. The clock's state goes to the sender of
// /tavendry/status, and to every feedback target: what changed, as it changes (the running timer at most
// once a tenth), and every value every five seconds, on the clock's own second tick. With no feedback
// target nothing is sent but answers; with nothing coming in, the endpoint never wakes.
// The socket is Qt's (its notifier on the main loop, no thread, no lock) and liblo only the codec: liblo's
// own server decodes a datagram before its sender can be looked at, so that neither the allow-list nor the
// budget could come first.
class TOscEndpoint final : public QObject {
 public:
  // What became of the datagrams that came in.
  struct TCounts {
    uint64_t Taken = 0;       // read as a request: a command, a button's release, a refusal answered
    uint64_t NotAllowed = 0;  // from a sender outside Allow
    uint64_t OverRate = 0;    // beyond their sender's packet budget
    uint64_t Malformed = 0;   // not an OSC message, or larger than any request
  };

  // A sender may send this many packets at once, and this many a second after that.
  static constexpr double kSenderBurst = 200;
  static constexpr double kSenderRate = 200;

  TOscEndpoint(TRemoteControl& Control, const TClockModel& Model, TOscSettings Settings);
  ~TOscEndpoint() override;

  // Binds the socket (the port alone: a port another program holds is an error, not shared) and sends
  // the feedback targets every value once. False with the reason when it cannot.
  bool Listen(QString& Error);
  // The port bound (the one asked for, or the one the system chose for port 0 in tests).
  uint16_t Port() const { return FSocket.localPort(); }
  const TCounts& Counts() const { return FCounts; }

  // Reads one datagram as if it came in from Sender:SenderPort, past the allow-list and the budget
  // (what the socket's reading runs for each datagram).
  void Take(const char* Data, size_t Size, const QHostAddress& Sender, uint16_t SenderPort);

 private:
  using TClock = std::chrono::steady_clock;

  void ReadDatagrams();
  void Send(const QByteArray& Datagram, const QHostAddress& To, uint16_t Port);
  void SendStatus(const QHostAddress& To, uint16_t Port);
  void StateChanged(TClockFields Fields);
  // Sends the targets the values that differ from those sent last (every value when All).
  void Push(bool All);
  void SecondShown();
  // One line on standard error, once for each of a bounded number of senders.
  void ReportOnce(std::vector<QHostAddress>& Reported, const QHostAddress& Sender, const QString& What);

  TRemoteControl& FControl;
  const TClockModel& FModel;
  TOscSettings FSettings;
  QUdpSocket FSocket;
  TSenderRateLimit FRateLimit{kSenderRate, kSenderBurst, 64};
  TCounts FCounts;
  QByteArray FBuffer;  // one datagram, as large as UDP allows
  std::vector<QHostAddress> FReportedNotAllowed;
  std::vector<QHostAddress> FReportedOverRate;
  std::vector<bool> FReportedSendFailure;  // by feedback target
  // The feedback: the values last pushed, when, and the push of the changes of this pass of the loop.
  TClockStatus FPushed;
  TClock::time_point FLastPush;
  QTimer FPushSoon;
  int FSecondsSinceAll = 0;
};

// The endpoint the settings file asks for, listening, or none: none when [OSC] Port is 0 or absent, and
// none (with one line on standard error) when the port cannot be had. Settings that cannot be read are
// named on standard error, one line each; the clock runs on either way.
std::unique_ptr<TOscEndpoint> StartOscEndpoint(TRemoteControl& Control, const TClockModel& Model,
                                               const TIniFile& Settings);
