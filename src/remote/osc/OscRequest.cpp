/*
 * Turns one incoming datagram into a TOscRequest. Size and bundle are checked before liblo decodes
 * anything. The clock's own output is then set aside, the address is matched against the command
 * table's names, and the one argument is shaped into a command line. A datagram that is too large
 * or that liblo cannot read comes back as the default request: Ignored, with no address, which the
 * endpoint counts as malformed. One set aside as the clock's own output keeps its address and is
 * counted as taken.
 */
#include "remote/osc/OscRequest.h"

#include <lo/lo_lowlevel.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "remote/RemoteCommand.h"

namespace {

const QString kPrefix = QStringLiteral("/tavendry/");

struct TMessageFree {
  void operator()(lo_message Message) const { lo_message_free(Message); }
};
using TMessage = std::unique_ptr<std::remove_pointer_t<lo_message>, TMessageFree>;

// What the clock sends itself: a router or a surface that echoes them back gets no answer, so that two
// programs never answer each other's answers.
bool IsOwnOutput(const QString& Address) {
  return Address == kPrefix + QStringLiteral("ok") || Address == kPrefix + QStringLiteral("error") ||
         Address.startsWith(kPrefix + QStringLiteral("state/"));
}

TOscRequest Refuse(const QString& Address, const QString& Error) {
  return {TOscRequestKind::Refused, Address, {}, Error};
}

// The number a numeric argument carries; none for other types.
std::optional<double> Number(char Type, const lo_arg* Argument) {
  switch (Type) {
    case LO_INT32:
      return Argument->i;
    case LO_INT64:
      return static_cast<double>(Argument->h);
    case LO_FLOAT:
      return Argument->f;
    case LO_DOUBLE:
      return Argument->d;
    // True and false carry no payload, so the type alone gives 1 or 0: a true acts as a button's
    // press and a false as its release.
    case LO_TRUE:
      return 1.0;
    case LO_FALSE:
      return 0.0;
    default:
      return std::nullopt;
  }
}

// Whole seconds as the time text the command table reads, or why they are none.
std::optional<QString> SecondsText(double Seconds, QString& Error) {
  // 999999999 hours plus 59 minutes and 59 seconds make 3599999999999 seconds, the top that the
  // error text names.
  constexpr double kMostSeconds = 999999999.0 * 3600 + 59 * 60 + 59;  // nine hour digits
  if (!std::isfinite(Seconds) || Seconds < 0 || Seconds > kMostSeconds) {
    Error = QStringLiteral("%1 seconds is no time the clock takes (0 to 3599999999999)").arg(Seconds);
    return std::nullopt;
  }
  // The seconds are rounded to whole ones: 300.4 gives "00:05:00" and 3661 gives "01:01:01". Hours
  // are not held to two digits, so 360000 gives "100:00:00".
  const auto total = static_cast<long long>(std::llround(Seconds));
  return QString::asprintf("%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
}

// The command of this address, by the table's names.
QString CommandAt(const QString& Address) {
  if (!Address.startsWith(kPrefix)) {
    return {};
  }
  for (const QString& name : RemoteCommandNames()) {
    // Each name is compared in its slashed form, so /tavendry/timer/set finds timer-set.
    if (OscCommandAddress(name) == Address) {
      return name;
    }
  }
  return {};
}

}  // namespace

QString OscCommandAddress(const QString& CommandName) {
  return kPrefix + QString(CommandName).replace(u'-', u'/');
}

QStringList OscCommandAddresses() {
  QStringList addresses;
  for (const QString& name : RemoteCommandNames()) {
    addresses << OscCommandAddress(name);
  }
  return addresses;
}

TOscRequest ReadOscRequest(const char* Data, size_t Size) {
  if (Size > kOscMaxRequest) {
    return {};
  }
  // liblo copies what it decodes and leaves the datagram as it is.
  void* const bytes = const_cast<char*>(Data);
  // These eight bytes are the OSC bundle marker and its terminating zero. A bundle is refused with
  // an empty address, and liblo never decodes it.
  if (Size >= 8 && std::memcmp(Data, "#bundle", 8) == 0) {
    return Refuse({}, QStringLiteral("bundles are not taken: send each command as a message of its own"));
  }
  int result = 0;
  const TMessage message(lo_message_deserialise(bytes, Size, &result));
  if (!message) {
    return {};
  }
  const QString address = QString::fromUtf8(lo_get_path(bytes, static_cast<ssize_t>(Size)));
  if (IsOwnOutput(address)) {
    return {TOscRequestKind::Ignored, address, {}, {}};
  }
  const QString name = CommandAt(address);
  if (name.isEmpty()) {
    return Refuse(address, QStringLiteral("unknown address '%1' (addresses: %2)")
                               .arg(address, OscCommandAddresses().join(QStringLiteral(", "))));
  }
  const TRemoteArgument wants = *RemoteCommandArgument(name);

  const int count = lo_message_get_argc(message.get());
  const char* const types = lo_message_get_types(message.get());
  lo_arg** const arguments = lo_message_get_argv(message.get());
  // A lone impulse or nil counts the same as no argument at all.
  if (count == 0 || (count == 1 && (types[0] == LO_INFINITUM || types[0] == LO_NIL))) {
    return {TOscRequestKind::Command, address, name, {}};
  }
  if (count > 1) {
    return Refuse(address, QStringLiteral("%1 takes at most one argument").arg(address));
  }
  const char type = types[0];
  if (type == LO_STRING || type == LO_SYMBOL) {
    // In liblo's lo_arg, s is the first character of the text, so its address is the whole
    // zero-terminated string.
    const QString text = QString::fromUtf8(&arguments[0]->s);
    return {TOscRequestKind::Command, address, name + u' ' + text, {}};
  }
  const std::optional<double> number = Number(type, arguments[0]);
  if (!number) {
    return Refuse(address, QStringLiteral("%1 takes an int, a float or a text, not OSC type '%2'")
                               .arg(address, QString(QLatin1Char(type))));
  }
  // This check comes before the command's argument kind is looked at, so a 0 is a release for
  // every command, a time command included.
  if (*number == 0) {
    return {TOscRequestKind::Release, address, {}, {}};
  }
  switch (wants) {
    case TRemoteArgument::None:
      return {TOscRequestKind::Command, address, name, {}};
    case TRemoteArgument::Time: {
      QString error;
      const std::optional<QString> time = SecondsText(*number, error);
      if (!time) {
        return Refuse(address, error);
      }
      return {TOscRequestKind::Command, address, name + u' ' + *time, {}};
    }
    case TRemoteArgument::KeyName:
    case TRemoteArgument::RemainingMode:
      break;
  }
  // A key or a display goes by name: the table's reading says which names there are.
  return {TOscRequestKind::Command, address, name + u' ' + QString::number(*number), {}};
}
