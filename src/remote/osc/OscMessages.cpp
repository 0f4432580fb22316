/*
 * Builds the datagrams the clock sends over OSC: each function fills a liblo message, and
 * Serialise turns it into bytes under its address, or into an empty array when liblo fails. Each
 * message is held by a unique pointer that frees it through liblo, so every return path releases
 * it.
 */
#include "remote/osc/OscMessages.h"

#include <lo/lo_lowlevel.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

struct TMessageFree {
  void operator()(lo_message Message) const { lo_message_free(Message); }
};
using TMessage = std::unique_ptr<std::remove_pointer_t<lo_message>, TMessageFree>;

QByteArray Serialise(const TMessage& Message, const QString& Address) {
  const QByteArray path = Address.toUtf8();
  size_t size = 0;
  // With no buffer given, liblo allocates one of the size needed and writes that size out; the
  // bytes are copied into the array and the buffer is then freed. An empty result is never put on
  // the wire, because the endpoint's Send skips empty datagrams.
  void* const data = lo_message_serialise(Message.get(), path.constData(), nullptr, &size);
  if (data == nullptr) {
    return {};
  }
  QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
  std::free(data);
  return bytes;
}

}  // namespace

QByteArray OscAnswer(bool Ok, const QString& Text) {
  const TMessage message(lo_message_new());
  lo_message_add_string(message.get(), Text.toUtf8().constData());
  return Serialise(message, Ok ? QStringLiteral("/tavendry/ok") : QStringLiteral("/tavendry/error"));
}

QString OscStateAddress(const QString& FieldName) {
  return QStringLiteral("/tavendry/state/") + QString(FieldName).replace(u'_', u'/');
}

QByteArray OscStateMessage(const TStatusField& Field) {
  const TMessage message(lo_message_new());
  if (const bool* yes = std::get_if<bool>(&Field.Value)) {
    lo_message_add_int32(message.get(), *yes ? 1 : 0);
  } else if (const int64_t* number = std::get_if<int64_t>(&Field.Value)) {
    // For example, 3000000000 is past 2147483647 and goes as h, while -5 goes as i.
    if (*number >= std::numeric_limits<int32_t>::min() && *number <= std::numeric_limits<int32_t>::max()) {
      lo_message_add_int32(message.get(), static_cast<int32_t>(*number));
    } else {
      lo_message_add_int64(message.get(), *number);
    }
  } else {
    lo_message_add_string(message.get(), std::get<QString>(Field.Value).toUtf8().constData());
  }
  return Serialise(message, OscStateAddress(Field.Name));
}
