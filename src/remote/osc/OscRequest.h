#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// How a datagram that came in over OSC reads as one of the clock's commands. The addresses are the
// command table's names under /tavendry/, a hyphen becoming a slash ("timer-set" is /tavendry/timer/set);
// the argument is taken as a surface sends it:
//   none, an impulse or nil            the command
//   one number (int, float, true/false) a command without argument: a button's value, acts only when it
//                                       is not 0 (a key sends one value on press, 0 on release); a time
//                                       command: whole seconds ("300" sets 00:05:00), 0 does nothing
//   one text                            the command's argument as `--send` takes it ("ctrl+kp8", "hms",
//                                       "00:05:00")
// Decoding is liblo's; nothing here writes or reads OSC bytes by hand.
enum class TOscRequestKind {
  Command,  // Line is a command line for the remote control
  Release,  // a button's 0: nothing to do and nothing to answer
  Refused,  // Error is the answer for the sender
  Ignored,  // not an OSC message, or one of the clock's own answers or state values coming back: silence
};

struct TOscRequest {
  TOscRequestKind Kind = TOscRequestKind::Ignored;
  QString Address;  // as sent, when the datagram is a message
  QString Line;     // Command: "timer-set 00:05:00"
  QString Error;    // Refused: why
};

TOscRequest ReadOscRequest(const char* Data, size_t Size);

// The address of the command of that name: "timer-set" -> "/tavendry/timer/set".
QString OscCommandAddress(const QString& CommandName);
// Every command's address, in the table's order.
QStringList OscCommandAddresses();

// The largest datagram that is read as a request; no command comes near it.
constexpr size_t kOscMaxRequest = 4096;
