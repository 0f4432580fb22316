/*
 * Starts the web server and the OSC endpoint from the settings and keeps whichever of them started
 * in one owner object. Members are destroyed in reverse order, so the OSC endpoint goes before the
 * web server. The result is null when neither started.
 */
#include "remote/listeners/Listeners.h"

#include "core/Settings.h"
#include "remote/osc/OscEndpoint.h"
#include "remote/web/WebServer.h"

namespace {

// Holds the listeners; the OSC endpoint goes first, as it came last.
class TListeners final : public QObject {
 public:
  TListeners(std::unique_ptr<TWebServer> WebServer, std::unique_ptr<TOscEndpoint> Osc)
      : FWebServer(std::move(WebServer)), FOsc(std::move(Osc)) {}

 private:
  std::unique_ptr<TWebServer> FWebServer;
  std::unique_ptr<TOscEndpoint> FOsc;
};

}  // namespace

std::unique_ptr<QObject> StartListeners(TClockModel& Model, TRemoteControl& Control,
                                        const TIniFile& Settings) {
  std::unique_ptr<TWebServer> webServer = StartWebServer(Settings, Model, Control);
  std::unique_ptr<TOscEndpoint> osc = StartOscEndpoint(Control, Model, Settings);
  // Null tells the caller that there is nothing to keep.
  if (!webServer && !osc) {
    return nullptr;
  }
  return std::make_unique<TListeners>(std::move(webServer), std::move(osc));
}
