#include "remote/osc/OscEndpoint.h"

#include <QPointer>

#include <algorithm>

#include "core/Settings.h"
#include "core/StandardError.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"
#include "remote/osc/OscMessages.h"
#include "remote/osc/OscRequest.h"

namespace {

// Datagrams read in one pass of the event loop: a storm yields to the clock's ticks between passes.
constexpr int kDatagramsPerPass = 64;
// The running timer's pushes are at least this far apart. Its steps are 100 ms apart, so each goes out
// as it comes; steps that come closer (periods delivered together after a stall) are left to the next
// step, which carries whatever changed since the last push. No timer of its own, no extra wake-up.
constexpr std::chrono::milliseconds kTimerPushSpacing{90};
constexpr int kKeepAliveSeconds = 5;
constexpr size_t kMaxReported = 16;

void SayAboutOsc(const QString& Line) {
  SayOnStandardError(QStringLiteral("OSC: ") + Line);
}

}  // namespace

TOscEndpoint::TOscEndpoint(TRemoteControl& Control, const TClockModel& Model, TOscSettings Settings)
    : FControl(Control),
      FModel(Model),
      FSettings(std::move(Settings)),
      FBuffer(65536, Qt::Uninitialized),
      FReportedSendFailure(FSettings.Feedback.size(), false) {
  connect(&FSocket, &QUdpSocket::readyRead, this, &TOscEndpoint::ReadDatagrams);
  FPushSoon.setSingleShot(true);
  connect(&FPushSoon, &QTimer::timeout, this, [this] { Push(false); });
  // Without a target nothing listens to the clock's changes or its seconds.
  if (!FSettings.Feedback.empty()) {
    connect(&FModel, &TClockModel::Changed, this, &TOscEndpoint::StateChanged);
    connect(&FModel, &TClockModel::SecondShown, this, &TOscEndpoint::SecondShown);
  }
}

TOscEndpoint::~TOscEndpoint() = default;

bool TOscEndpoint::Listen(QString& Error) {
  if (!FSocket.bind(FSettings.Listener.Listen, FSettings.Listener.Port, QAbstractSocket::DontShareAddress)) {
    Error = QStringLiteral("cannot listen on %1 port %2: %3")
                .arg(FSettings.Listener.Listen.toString())
                .arg(FSettings.Listener.Port)
                .arg(FSocket.errorString());
    return false;
  }
  Push(true);
  return true;
}

void TOscEndpoint::ReadDatagrams() {
  for (int read = 0; read < kDatagramsPerPass && FSocket.hasPendingDatagrams(); ++read) {
    QHostAddress sender;
    quint16 senderPort = 0;
    const qint64 size = FSocket.readDatagram(FBuffer.data(), FBuffer.size(), &sender, &senderPort);
    if (size < 0) {
      break;
    }
    Take(FBuffer.constData(), static_cast<size_t>(size), sender, senderPort);
  }
}

void TOscEndpoint::Take(const char* Data, size_t Size, const QHostAddress& Sender, uint16_t SenderPort) {
  if (!FSettings.Listener.Allows(Sender)) {
    ++FCounts.NotAllowed;
    ReportOnce(FReportedNotAllowed, Sender,
               QStringLiteral("packets from %1 are dropped: it is not in Allow"));
    return;
  }
  if (!FRateLimit.Take(Sender, TClock::now())) {
    ++FCounts.OverRate;
    ReportOnce(FReportedOverRate, Sender,
               QStringLiteral("%1 sends more than ") + QString::number(kSenderRate) +
                   QStringLiteral(" packets a second: the rest are dropped"));
    return;
  }
  const TOscRequest request = ReadOscRequest(Data, Size);
  switch (request.Kind) {
    case TOscRequestKind::Ignored:
      ++(request.Address.isEmpty() ? FCounts.Malformed : FCounts.Taken);
      return;
    case TOscRequestKind::Release:
      ++FCounts.Taken;
      return;
    case TOscRequestKind::Refused:
      ++FCounts.Taken;
      Send(OscAnswer(false, request.Error), Sender, SenderPort);
      return;
    case TOscRequestKind::Command:
      ++FCounts.Taken;
      break;
  }
  // The remote control runs the command from the event loop (a tool's modal loop never runs inside this
  // reading) and answers once; the endpoint may be gone by then, as the clock closes.
  const bool status = request.Line == QLatin1String("status");
  FControl.Request(request.Line, [self = QPointer(this), address = request.Address, status, Sender,
                                  SenderPort](const QByteArray& Answer) {
    if (self == nullptr) {
      return;
    }
    const std::optional<TRemoteAnswer> answer = ParseRemoteAnswer(Answer);
    if (answer && answer->Ok) {
      if (status) {
        self->SendStatus(Sender, SenderPort);
      }
      self->Send(OscAnswer(true, address), Sender, SenderPort);
    } else {
      self->Send(OscAnswer(false, answer ? answer->Fields.value(0) : QString::fromUtf8(Answer).trimmed()),
                 Sender, SenderPort);
    }
  });
}

void TOscEndpoint::Send(const QByteArray& Datagram, const QHostAddress& To, uint16_t Port) {
  if (Port != 0 && !Datagram.isEmpty()) {
    FSocket.writeDatagram(Datagram, To, Port);
  }
}

void TOscEndpoint::SendStatus(const QHostAddress& To, uint16_t Port) {
  for (const TStatusField& field : ClockStatus(FModel)) {
    Send(OscStateMessage(field), To, Port);
  }
}

void TOscEndpoint::StateChanged(TClockFields Fields) {
  const TClockFields timerFields = TClockField::TimerValue | TClockField::TimerText;
  if (FModel.Running() && (Fields & ~timerFields).toInt() == 0) {
    // A step of the running timer goes out from its tick, unless a push is on its way in this pass of
    // the loop already or the last one went out less than a tenth ago (the next step carries it then).
    if (!FPushSoon.isActive() && TClock::now() - FLastPush >= kTimerPushSpacing) {
      Push(false);
    }
    return;
  }
  // Other changes go out once the operation is done: one operation may change several fields.
  if (!FPushSoon.isActive()) {
    FPushSoon.start(0);
  }
}

void TOscEndpoint::Push(bool All) {
  FPushSoon.stop();
  const TClockStatus status = ClockStatus(FModel);
  for (size_t index = 0; index < status.size(); ++index) {
    if (All || index >= FPushed.size() || !(FPushed[index] == status[index])) {
      const QByteArray message = OscStateMessage(status[index]);
      for (size_t target = 0; target < FSettings.Feedback.size(); ++target) {
        const TOscTarget& to = FSettings.Feedback[target];
        if (FSocket.writeDatagram(message, to.Address, to.Port) < 0 && !FReportedSendFailure[target]) {
          FReportedSendFailure[target] = true;
          SayAboutOsc(QStringLiteral("cannot send the state to %1 port %2: %3 (Listen must be an address "
                                     "that reaches it)")
                          .arg(to.Address.toString())
                          .arg(to.Port)
                          .arg(FSocket.errorString()));
        }
      }
    }
  }
  FPushed = status;
  FLastPush = TClock::now();
}

void TOscEndpoint::SecondShown() {
  if (++FSecondsSinceAll >= kKeepAliveSeconds) {
    FSecondsSinceAll = 0;
    Push(true);
  }
}

void TOscEndpoint::ReportOnce(std::vector<QHostAddress>& Reported, const QHostAddress& Sender,
                              const QString& What) {
  if (Reported.size() >= kMaxReported ||
      std::find(Reported.begin(), Reported.end(), Sender) != Reported.end()) {
    return;
  }
  Reported.push_back(Sender);
  SayAboutOsc(QString(What).arg(Sender.toString()));
}

std::unique_ptr<TOscEndpoint> StartOscEndpoint(TRemoteControl& Control, const TClockModel& Model,
                                               const TIniFile& Settings) {
  TOscSettings settings = ReadOscSettings(Settings);
  for (const QString& problem : settings.Problems) {
    SayAboutOsc(problem);
  }
  if (!settings.Listener.Enabled()) {
    return nullptr;
  }
  auto endpoint = std::make_unique<TOscEndpoint>(Control, Model, std::move(settings));
  if (QString error; !endpoint->Listen(error)) {
    SayAboutOsc(error + QStringLiteral("; the clock runs on without it"));
    return nullptr;
  }
  return endpoint;
}
