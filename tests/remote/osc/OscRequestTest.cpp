/*
 * Checks how ReadOscRequest turns one UDP datagram into a request of kind Command, Release,
 * Ignored or Refused, carrying the address, a command line or an error. Every datagram is built by
 * liblo through OscDatagram, so each case goes through the same encoding a control surface uses,
 * and Read hands its bytes and length straight to the reader. One table covers buttons, texts and
 * seconds. Another walks every remote command name to its address and back through
 * ParseRemoteCommand. A third feeds malformed bytes, a bundle and a blob, and the last replays the
 * fuzz inputs with CheckOscDatagram.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FuzzReplay.h"
#include "OscRequestCheck.h"
#include "OscTestMessages.h"
#include "QtPrinters.h"
#include "remote/RemoteCommand.h"
#include "remote/osc/OscRequest.h"

namespace {

using K = TOscRequestKind;

// Lets each case pass the QByteArray that OscDatagram builds to the pointer-and-length reader; the
// signed Qt size is cast to size_t.
TOscRequest Read(const QByteArray& Datagram) {
  return ReadOscRequest(Datagram.constData(), static_cast<size_t>(Datagram.size()));
}

struct TRequestCase {
  const char* Address;
  std::vector<TOscValue> Values;
  TOscRequestKind Kind;
  // For a Command this must equal the line exactly; for any other kind it only has to be contained
  // in Error, and an empty string is contained in every error.
  const char* LineOrError;  // the command line, or a part of the error
};

// What a surface sends, as it sends it: buttons with values on press and release, texts, seconds.
TEST(OscRequestTest, MessagesReadAsCommandLines) {
  // The seconds cases show the conversion: 300 gives 00:05:00, 90.4 gives 00:01:30, and 2147483
  // gives 596:31:23. Zero is a release and a negative value is refused. 3599999999999 seconds is
  // 999999999 hours plus 3599 seconds, so 999999999:59:59, and it is taken; one second more is
  // refused.
  const TRequestCase cases[] = {
      {"/tavendry/start", {}, K::Command, "start"},
      {"/tavendry/stop", {int32_t{1}}, K::Command, "stop"},
      {"/tavendry/stop", {int32_t{0}}, K::Release, ""},
      {"/tavendry/reset", {1.0f}, K::Command, "reset"},
      {"/tavendry/reset", {0.0f}, K::Release, ""},
      {"/tavendry/up", {true}, K::Command, "up"},
      {"/tavendry/up", {false}, K::Release, ""},
      {"/tavendry/down", {int64_t{-1}}, K::Command, "down"},
      {"/tavendry/status", {0.5}, K::Command, "status"},
      {"/tavendry/timer/set", {std::string("00:05:00")}, K::Command, "timer-set 00:05:00"},
      {"/tavendry/timer/set", {int32_t{300}}, K::Command, "timer-set 00:05:00"},
      {"/tavendry/timer/set", {90.4f}, K::Command, "timer-set 00:01:30"},
      {"/tavendry/timer/set", {int32_t{2147483}}, K::Command, "timer-set 596:31:23"},
      {"/tavendry/timer/set", {int32_t{0}}, K::Release, ""},
      {"/tavendry/timer/set", {int32_t{-5}}, K::Refused, "no time the clock takes"},
      {"/tavendry/timer/set", {int64_t{3599999999999}}, K::Command, "timer-set 999999999:59:59"},
      {"/tavendry/timer/set", {int64_t{3600000000000}}, K::Refused, "no time the clock takes"},
      {"/tavendry/target/set", {std::string("18:30:00")}, K::Command, "target-set 18:30:00"},
      {"/tavendry/key", {std::string("ctrl+kp8")}, K::Command, "key ctrl+kp8"},
      {"/tavendry/remaining", {std::string("hms")}, K::Command, "remaining hms"},
      {"/tavendry/remaining", {int32_t{2}}, K::Command, "remaining 2"},  // refused by the table's reading
      {"/tavendry/start", {int32_t{1}, int32_t{1}}, K::Refused, "at most one argument"},
      {"/tavendry/timer-set", {int32_t{300}}, K::Refused, "unknown address '/tavendry/timer-set'"},
      {"/tavendry/START", {}, K::Refused, "unknown address"},
      {"/other/start", {}, K::Refused, "unknown address"},
      {"/tavendry", {}, K::Refused, "unknown address"},
      // The clock's own answers and values, echoed back by a router, are never answered.
      {"/tavendry/ok", {std::string("/tavendry/start")}, K::Ignored, ""},
      {"/tavendry/error", {std::string("x")}, K::Ignored, ""},
      {"/tavendry/state/timer", {std::string("00:00:01.0")}, K::Ignored, ""},
  };
  for (const TRequestCase& c : cases) {
    // Names a failing case by its address and argument count; cases that share both still share a
    // trace.
    SCOPED_TRACE(c.Address + std::to_string(c.Values.size()));
    const TOscRequest request = Read(OscDatagram(c.Address, c.Values));
    EXPECT_EQ(request.Kind, c.Kind);
    EXPECT_EQ(request.Address, QString::fromUtf8(c.Address));
    // A Command is checked only by its line. For the other kinds the line must be empty and Error
    // must hold the expected part, and Error is non-empty exactly for Refused, so a Release or an
    // Ignored carries no error.
    if (c.Kind == K::Command) {
      EXPECT_EQ(request.Line, QString::fromUtf8(c.LineOrError));
    } else {
      EXPECT_TRUE(request.Line.isEmpty());
      EXPECT_TRUE(request.Error.contains(QString::fromUtf8(c.LineOrError))) << request.Error.toStdString();
      EXPECT_EQ(request.Error.isEmpty(), c.Kind != K::Refused);
    }
  }
}

// Each command of the table has its address, and the names scripts and the README use are among them.
TEST(OscRequestTest, EveryCommandHasItsAddress) {
  const QStringList addresses = OscCommandAddresses();
  // One address per command name, so both lists have the same count.
  EXPECT_EQ(addresses.size(), RemoteCommandNames().size());
  for (const char* address :
       {"/tavendry/start", "/tavendry/stop", "/tavendry/reset", "/tavendry/clock", "/tavendry/timer",
        "/tavendry/up", "/tavendry/down", "/tavendry/standby", "/tavendry/remaining", "/tavendry/timer/set",
        "/tavendry/target/set", "/tavendry/key", "/tavendry/status"}) {
    EXPECT_TRUE(addresses.contains(QString::fromLatin1(address))) << address;
  }
  for (const QString& name : RemoteCommandNames()) {
    const QByteArray address = OscCommandAddress(name).toUtf8();
    // The dereference requires every name from RemoteCommandNames to have an argument kind.
    const TRemoteArgument wants = *RemoteCommandArgument(name);
    // Picks a value each argument kind takes: none, a key name, a remaining mode, or otherwise 60
    // as int32 seconds, which the reader turns into a time text.
    const std::vector<TOscValue> argument =
        wants == TRemoteArgument::None            ? std::vector<TOscValue>{}
        : wants == TRemoteArgument::KeyName       ? std::vector<TOscValue>{std::string("f1")}
        : wants == TRemoteArgument::RemainingMode ? std::vector<TOscValue>{std::string("off")}
                                                  : std::vector<TOscValue>{int32_t{60}};
    const TOscRequest request = Read(OscDatagram(address.constData(), argument));
    ASSERT_EQ(request.Kind, K::Command) << address.constData() << " " << request.Error.toStdString();
    // The produced line must then parse, so the OSC reading and the command table agree on every
    // name.
    const TRemoteParse parsed = ParseRemoteCommand(request.Line);
    EXPECT_TRUE(parsed.Command) << request.Line.toStdString() << ": " << parsed.Error.toStdString();
  }
}

// What is no message is dropped unanswered; a bundle is answered with why it is not taken; an argument
// of a type no surface sends for a command is refused.
TEST(OscRequestTest, WhatIsNoCommandIsDroppedOrRefused) {
  QByteArray truncated = OscDatagram("/tavendry/timer/set", {std::string("00:05:00")});
  // Cutting 5 bytes leaves the string argument's padding running past the end of the data.
  truncated.chop(5);
  QByteArray badTypes = OscDatagram("/tavendry/start", {int32_t{1}});
  // The 15-byte address plus its terminator fills 16 bytes, so ',' sits at index 16 and the first
  // type tag at 17.
  badTypes[17] = 'Q';  // the type tag after ",": an unknown type
  // 17 bytes: the padded address, then a lone ',' that is not padded to a multiple of four.
  const QByteArray unaligned = QByteArray("/tavendry/start\0,", 17);
  const QByteArray big(64 * 1024, 'x');
  // Each of these must come back Ignored with no address, so nothing is answered: empty, one byte,
  // truncated, an unknown type tag, unaligned, 64 KiB of 'x', sixteen zero bytes, and an address
  // with no terminator or type tags.
  for (const QByteArray& garbage : {QByteArray(), QByteArray("x"), truncated, badTypes, unaligned, big,
                                    QByteArray(16, '\0'), QByteArray("/tavendry/start")}) {
    SCOPED_TRACE(garbage.left(32).toStdString());
    const TOscRequest request = Read(garbage);
    EXPECT_EQ(request.Kind, K::Ignored);
    EXPECT_TRUE(request.Address.isEmpty());
  }

  // 16 bytes: "#bundle" with its terminator, then an 8-byte time tag whose last byte is 1.
  QByteArray bundle("#bundle\0\0\0\0\0\0\0\0\1", 16);
  const QByteArray inner = OscDatagram("/tavendry/start");
  const auto length = static_cast<uint32_t>(inner.size());
  // The element size is a big-endian 32-bit count written byte by byte; only the low byte is set,
  // which holds while the inner message is under 256 bytes.
  bundle += QByteArray(1, '\0') + QByteArray(1, '\0') + QByteArray(1, '\0') + char(length);
  bundle += inner;
  const TOscRequest refused = Read(bundle);
  EXPECT_EQ(refused.Kind, K::Refused);
  EXPECT_TRUE(refused.Error.contains(QStringLiteral("bundles are not taken")));

  // A blob is built with liblo directly because TOscValue has no blob alternative.
  lo_message blobMessage = lo_message_new();
  lo_blob blob = lo_blob_new(4, "abcd");
  lo_message_add_blob(blobMessage, blob);
  size_t size = 0;
  void* data = lo_message_serialise(blobMessage, "/tavendry/start", nullptr, &size);
  const TOscRequest withBlob = ReadOscRequest(static_cast<const char*>(data), size);
  // The serialised buffer is released with std::free, as OscDatagram does, then the blob and the
  // message.
  std::free(data);
  lo_blob_free(blob);
  lo_message_free(blobMessage);
  EXPECT_EQ(withBlob.Kind, K::Refused);
  EXPECT_TRUE(withBlob.Error.contains(QStringLiteral("not OSC type 'b'"))) << withBlob.Error.toStdString();
}

// The fuzzer's seeds and every datagram on which the path once failed, replayed with the fuzzer's checks.
TEST(OscRequestTest, FuzzCorpusAndRegressions) {
  ReplayFuzzInputs(TAVENDRY_FUZZ_DIR, {"osc-corpus", "osc-regressions"}, CheckOscDatagram);
}

}  // namespace
