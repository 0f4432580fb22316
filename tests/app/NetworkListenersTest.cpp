#include "app/NetworkListeners.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "core/Settings.h"
#include "remote/osc/OscSettings.h"
#include "remote/web/WebSettings.h"

namespace {

// The listeners' code is loaded exactly when one of them would run or would name a fault of its
// settings: never for nothing, and never kept away from a listener that is on.
TEST(NetworkListenersTest, TheListenersAreStartedWhenOneWouldRunOrNameAFault) {
  struct TCase {
    const char* Settings;
    bool TurnedOn;
  };
  const TCase cases[] = {
      {"", false},
      {"[OSC]\nFeedback=127.0.0.1:9000\n[WEB]\nToken=stage\n", false},
      {"[OSC]\nPort=0\n[WEB]\nPort=\n", false},
      {"[OSC]\nPort=9000\n", true},
      {"[WEB]\nPort=8080\n", true},
      {"[OSC]\nPort=0\n[WEB]\nPort=8080\n", true},
      {"[OSC]\nPort=none\n", true},
      {"[WEB]\nPort=70000\n", true},
      {"[OSC]\nPort=9000\nListen=nowhere\n", true},
      {"[osc]\nport=9000\n", true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Settings);
    const TWorkingDir dir;
    dir.WriteSettings(test.Settings);
    const TIniFile settings(dir.Path() / "Fennimark.ini");
    const TOscSettings osc = ReadOscSettings(settings);
    const TWebSettings web = ReadWebSettings(settings);
    const bool listenersAct = osc.Listener.Enabled() || web.Listener.Enabled() || !osc.Problems.isEmpty() ||
                              !web.Listener.Problems.isEmpty();
    EXPECT_EQ(ListenersTurnedOn(settings), test.TurnedOn);
    EXPECT_EQ(ListenersTurnedOn(settings), listenersAct);
  }
}

}  // namespace
