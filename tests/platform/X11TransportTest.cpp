/*
 * Checks that PreferSocketForX11Pixels sets QT_XCB_NO_MITSHM to "1" only when the variable is
 * unset, and keeps any value already there. The test restores the variable afterwards as it found
 * it.
 */
#include "platform/X11Transport.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The pixels go through the socket unless the user chose for the toolkit already.
TEST(X11TransportTest, SharedMemoryIsLeftUnusedUnlessTheUserChose) {
  const std::optional<QByteArray> saved = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")
                                              ? std::optional(qgetenv("QT_XCB_NO_MITSHM"))
                                              : std::nullopt;
  struct TCase {
    std::optional<QByteArray> Before;
    QByteArray After;
  };
  // Each case pairs the value before the call with the one expected after it; an empty string
  // counts as set, so it stays empty.
  const TCase cases[] = {{std::nullopt, "1"}, {QByteArray("0"), "0"}, {QByteArray(""), ""}};
  for (const TCase& c : cases) {
    if (c.Before) {
      qputenv("QT_XCB_NO_MITSHM", *c.Before);
    } else {
      qunsetenv("QT_XCB_NO_MITSHM");
    }
    PreferSocketForX11Pixels();
    EXPECT_TRUE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), c.After);
  }
  if (saved) {
    qputenv("QT_XCB_NO_MITSHM", *saved);
  } else {
    qunsetenv("QT_XCB_NO_MITSHM");
  }
}

}  // namespace
