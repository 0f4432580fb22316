#include "platform/X11Transport.h"

#include <QByteArray>
#include <QtGlobal>

void PreferSocketForX11Pixels() {
  // Read by the toolkit's X11 connection when it opens: set at all, it leaves shared memory unused.
  constexpr const char* kNoSharedMemory = "QT_XCB_NO_MITSHM";
  if (!qEnvironmentVariableIsSet(kNoSharedMemory)) {
    qputenv(kNoSharedMemory, QByteArrayLiteral("1"));
  }
}
