#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "remote/web/StatusPushFilter.h"
#include "remote/web/WebSettings.h"

class QWebSocket;
class TClockModel;
class TIniFile;
class TRemoteControl;

// The stage display: the live page (GET /, its style sheet and script), the status (GET /api/status),
// commands (POST /api/command, with the token) and the live pages' WebSocket (/api/live), served on the
// main event loop. Connections come only from the allow-list. Nothing here waits for a client: a request
// larger than a request may be is answered 413 and closed, one that does not come whole in time is
// closed, a new connection past the cap closes the oldest that is not a live page, and a page that does
// not answer pings or does not read what it is sent is dropped, so neither the clock's ticks nor the
// other clients wait for a slow or hostile one.
class TWebServer final : public QAbstractHttpServer {
 public:
  struct TLimits {
    int MaxConnections = 256;             // HTTP connections open at once
    int MaxPages = 64;                    // live pages at once
    int MaxRequestBytes = 16 * 1024;      // head and body of one request
    int RequestTimeoutMs = 10000;         // to bring a whole request, and to keep an idle connection
    int BeatMs = 30000;                   // the live pages are pinged and sent the time this often
    int MaxPageBacklogBytes = 64 * 1024;  // unsent to a page before it is dropped
  };

  TWebServer(TClockModel& Model, TRemoteControl& Control, TWebSettings Settings);
  TWebServer(TClockModel& Model, TRemoteControl& Control, TWebSettings Settings, TLimits Limits);
  ~TWebServer() override;

  // Listens where the settings say; false, with the reason in Error, when that fails.
  bool Listen(QString& Error);
  quint16 Port() const;
  int OpenConnections();  // HTTP connections, live pages not counted
  int Pages() const { return static_cast<int>(FPages.size()); }

 protected:
  bool handleRequest(const QHttpServerRequest& Request, QTcpSocket* Socket) override;
  void missingHandler(const QHttpServerRequest& Request, QTcpSocket* Socket) override;

 private:
  class TConnection;
  struct TPage {
    QWebSocket* Socket;
    qint64 HeardMs;  // the last pong (or the start)
  };

  bool Admit(QTcpSocket* Socket);
  // Why a request for a live page is refused (404 a wrong path, 403 another origin, 503 too many), if
  // it is.
  std::optional<QHttpServerResponder::StatusCode> LivePageRefusal(const QHttpServerRequest& Request) const;
  void PruneConnections();
  void Command(const QHttpServerRequest& Request, QTcpSocket* Socket);
  void AcceptPages();
  void DropPage(QWebSocket* Socket);
  void Send(QWebSocket* Socket, const QByteArray& Message);
  void SchedulePush();
  void Push();
  void Beat();

  TClockModel& FModel;
  TRemoteControl& FControl;
  TWebSettings FSettings;
  TLimits FLimits;
  std::vector<QPointer<TConnection>> FConnections;  // oldest first
  std::vector<TPage> FPages;
  TStatusPushFilter FPushFilter;
  bool FPushQueued = false;
  QTimer FBeat;
  QElapsedTimer FSteady;
};

// The stage display as the settings file's [WEB] section asks: none when it is off or cannot listen.
// What keeps it off, and settings it skips, are named on standard error, a line each.
std::unique_ptr<TWebServer> StartWebServer(const TIniFile& Settings, TClockModel& Model,
                                           TRemoteControl& Control);
