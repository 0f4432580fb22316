#include "remote/RemoteServer.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "platform/localstream/LocalStreamServer.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteControl.h"

namespace {

// The one answer to a request line longer than the clock reads.
QByteArray TooLong() {
  return RemoteErrorAnswer(QStringLiteral("request longer than %1 bytes").arg(kRemoteMaxRequest));
}

}  // namespace

TRemoteServer::TRemoteServer(TRemoteControl& Control) : TRemoteServer(Control, TLimits{}) {
}

TRemoteServer::TRemoteServer(TRemoteControl& Control, TLimits Limits)
    : FControl(Control), FLimits(Limits), FServer(CreateLocalStreamServer()) {
  connect(FServer.get(), &TLocalStreamServer::Accepted, this, &TRemoteServer::Accept);
}

TRemoteServer::~TRemoteServer() = default;

bool TRemoteServer::Listen(const QString& Name, QString& Error) {
  // Only the clock that holds the instance lock listens, so a socket found there was left by one that
  // ended, and the server replaces it.
  return FServer->Listen(Name, Error);
}

void TRemoteServer::Accept(TLocalStream* Stream) {
  Stream->setParent(this);
  Stream->SetReadBufferSize(4 * kRemoteMaxRequest);  // a client that pours bytes in costs no more
  ++FOpen;
  connect(Stream, &QObject::destroyed, this, [this, Stream] {
    --FOpen;
    FConnections.erase(Stream);
  });
  connect(Stream, &TLocalStream::Disconnected, Stream, &QObject::deleteLater);
  if (Waiting() >= FLimits.MaxConnections && !DropOldestIncomplete()) {
    Answer(Stream, RemoteBusyAnswer());
    return;
  }
  auto* deadline = new QTimer(Stream);
  deadline->setSingleShot(true);
  TConnection& connection = FConnections[Stream];
  connection.Deadline = deadline;
  connection.Arrival = FArrivals++;
  connect(deadline, &QTimer::timeout, this, [this, Stream] {
    Answer(Stream, RemoteErrorAnswer(FConnections.at(Stream).Requested
                                         ? QStringLiteral("the command did not answer in time")
                                         : QStringLiteral("no whole request line in time")));
  });
  deadline->start(FLimits.RequestTimeoutMs);
  connect(Stream, &TLocalStream::ReadyRead, this, [this, Stream] { Read(Stream); });
  Read(Stream);  // a transport may hand over a connection with bytes already come
}

int TRemoteServer::Waiting() const {
  return static_cast<int>(std::count_if(FConnections.begin(), FConnections.end(),
                                        [](const auto& entry) { return !entry.second.Answered; }));
}

bool TRemoteServer::DropOldestIncomplete() {
  TLocalStream* oldest = nullptr;
  uint64_t oldestArrival = 0;
  for (const auto& [stream, connection] : FConnections) {
    if (!connection.Requested && !connection.Answered &&
        (oldest == nullptr || connection.Arrival < oldestArrival)) {
      oldest = stream;
      oldestArrival = connection.Arrival;
    }
  }
  if (oldest == nullptr) {
    return false;
  }
  // A client that is merely slow is told to try again, as one turned away is.
  Answer(oldest, RemoteBusyAnswer());
  return true;
}

void TRemoteServer::Read(TLocalStream* Stream) {
  const auto found = FConnections.find(Stream);
  TConnection* connection = found != FConnections.end() ? &found->second : nullptr;
  if (connection == nullptr || connection->Requested || connection->Answered) {
    Stream->DiscardAvailable();  // one request a connection; the rest is not read
    return;
  }
  // No more than the longest line with its CR LF; bytes past the line end are not read.
  const QByteArray bytes = Stream->Read(kRemoteMaxRequest + 2 - connection->Line.size());
  const qsizetype end = bytes.indexOf('\n');
  const QByteArray part = end < 0 ? bytes : bytes.left(end + 1);
  connection->Line += part;
  // Bytes that can begin no request close the connection at once: a NUL, or no UTF-8 (an incomplete
  // sequence at the end waits for its rest).
  connection->Text += connection->Decoder.decode(part);
  if (connection->Decoder.hasError() || part.contains('\0')) {
    Answer(Stream, RemoteErrorAnswer(QStringLiteral("the request is no UTF-8 text")));
    return;
  }
  if (end < 0) {
    if (connection->Line.size() > kRemoteMaxRequest + 1) {  // + 1: a CR may come before the line end
      Answer(Stream, TooLong());
    }
    return;
  }
  const qsizetype ending = connection->Line.endsWith("\r\n") ? 2 : 1;
  if (connection->Line.size() - ending > kRemoteMaxRequest) {
    Answer(Stream, TooLong());
    return;
  }
  connection->Requested = true;
  connection->Deadline->start(FLimits.AnswerTimeoutMs);
  FControl.Request(connection->Text.chopped(ending),
                   [this, stream = QPointer<TLocalStream>(Stream)](const QByteArray& answer) {
                     if (stream) {
                       Answer(stream, answer);
                     }
                   });
}

void TRemoteServer::Answer(TLocalStream* Stream, const QByteArray& Line) {
  if (const auto found = FConnections.find(Stream); found != FConnections.end()) {
    if (std::exchange(found->second.Answered, true)) {
      return;  // one answer a connection: a late one after a timeout is dropped
    }
    found->second.Deadline->stop();
  }
  disconnect(Stream, &TLocalStream::ReadyRead, this, nullptr);
  Stream->Write(Line);         // now, as far as the client takes it
  Stream->CloseAfterWrites();  // once the rest has gone out
}
