/*
 * Builds and reads OSC datagrams through liblo for the tests and the end-to-end client.
 * OscDatagram turns a path and a list of TOscValue into the bytes a surface would send. OscDecode
 * turns an answer back into its path, type tags and argument texts, and TOscDecoded::Text joins
 * those into one line for printing and comparison.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <lo/lo.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// OSC datagrams for the tests, encoded and decoded by liblo as a surface would.

// An argument: an int, a long, a float, a double, a text, or true/false (OSC's T and F).
using TOscValue = std::variant<int32_t, int64_t, float, double, std::string, bool>;

// Each variant alternative maps to one liblo add call, and a bool becomes OSC's T or F, which
// carry no payload. The serialised buffer is copied into the QByteArray and freed, and the message
// is freed, so the caller holds only the copy.
inline QByteArray OscDatagram(const char* Path, const std::vector<TOscValue>& Values = {}) {
  lo_message message = lo_message_new();
  for (const TOscValue& value : Values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      lo_message_add_int32(message, *i);
    } else if (const auto* h = std::get_if<int64_t>(&value)) {
      lo_message_add_int64(message, *h);
    } else if (const auto* f = std::get_if<float>(&value)) {
      lo_message_add_float(message, *f);
    } else if (const auto* d = std::get_if<double>(&value)) {
      lo_message_add_double(message, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      lo_message_add_string(message, s->c_str());
    } else if (std::get<bool>(value)) {
      lo_message_add_true(message);
    } else {
      lo_message_add_false(message);
    }
  }
  size_t size = 0;
  void* data = lo_message_serialise(message, Path, nullptr, &size);
  QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
  std::free(data);
  lo_message_free(message);
  return bytes;
}

// A datagram read back: its address, type tags and each argument as text ("timer", "1").
struct TOscDecoded {
  QString Address;
  QString Types;
  QStringList Values;
  QString Text() const { return Address + u' ' + Types + u' ' + Values.join(u' '); }
};

// Returns nullopt when liblo cannot deserialise the bytes. The path is read from the raw datagram
// rather than from the message. Only s, i and h arguments are rendered; any other type shows as
// "?".
inline std::optional<TOscDecoded> OscDecode(QByteArray Datagram) {
  int result = 0;
  lo_message message = lo_message_deserialise(Datagram.data(), static_cast<size_t>(Datagram.size()), &result);
  if (message == nullptr) {
    return std::nullopt;
  }
  TOscDecoded decoded{QString::fromUtf8(lo_get_path(Datagram.data(), Datagram.size())),
                      QString::fromLatin1(lo_message_get_types(message)),
                      {}};
  lo_arg** arguments = lo_message_get_argv(message);
  for (int index = 0; index < lo_message_get_argc(message); ++index) {
    // liblo gives one type character per argument, so the type string is indexed by the argument's
    // position.
    switch (decoded.Types[index].toLatin1()) {
      case 's':
        decoded.Values << QString::fromUtf8(&arguments[index]->s);
        break;
      case 'i':
        decoded.Values << QString::number(arguments[index]->i);
        break;
      case 'h':
        decoded.Values << QString::number(arguments[index]->h);
        break;
      default:
        decoded.Values << QStringLiteral("?");
    }
  }
  lo_message_free(message);
  return decoded;
}
