#include "remote/ListenerSettings.h"

#include <QRegularExpression>

#include "core/Settings.h"

namespace {

// toIPv4Address succeeds for IPv4 and for IPv4-mapped IPv6 addresses, and both come back as a
// plain IPv4 address; any other address is returned unchanged.
QHostAddress Unmapped(const QHostAddress& Address) {
  bool isIpv4 = false;
  const quint32 ipv4 = Address.toIPv4Address(&isIpv4);
  return isIpv4 ? QHostAddress(ipv4) : Address;
}

std::vector<QPair<QHostAddress, int>> LoopbackOnly() {
  return {{QHostAddress(QHostAddress::LocalHost), 32}, {QHostAddress(QHostAddress::LocalHostIPv6), 128}};
}

}  // namespace

// An empty Allow list takes no peer at all.
bool TListenerSettings::Allows(const QHostAddress& Peer) const {
  const QHostAddress peer = Unmapped(Peer);
  for (const auto& network : Allow) {
    if (peer.isInSubnet(network)) {
      return true;
    }
  }
  return false;
}

std::vector<QPair<QHostAddress, int>> ParseAllowList(const QString& Text, QStringList& Problems) {
  static const QRegularExpression kSeparators(QStringLiteral("[,\\s]+"));
  std::vector<QPair<QHostAddress, int>> networks;
  for (const QString& entry : Text.split(kSeparators, Qt::SkipEmptyParts)) {
    if (entry.contains(u'/')) {
      const QPair<QHostAddress, int> network = QHostAddress::parseSubnet(entry);
      if (!network.first.isNull()) {
        networks.push_back(network);
        continue;
      }
    } else if (const QHostAddress address(entry); !address.isNull()) {
      const QHostAddress plain = Unmapped(address);
      networks.push_back({plain, plain.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128});
      continue;
    }
    Problems << QStringLiteral("Allow: '%1' is not an address or network").arg(entry);
  }
  return networks;
}

TListenerSettings ReadListenerSettings(const TIniFile& Settings, std::string_view Section) {
  TListenerSettings settings;
  const std::optional<int32_t> port = Settings.TryReadInteger(Section, "Port");
  // The port is read as text as well: absent or empty means off with no problem, while a non-empty
  // value that is not an integer from 0 to 65535 is named; 0 passes and leaves the listener off.
  if (Settings.TryReadString(Section, "Port").value_or("").empty()) {
    return settings;  // no port: off, and nothing else of the section matters
  }
  if (!port || *port < 0 || *port > 65535) {
    settings.Problems << QStringLiteral("Port: not a port number (0 to 65535)");
    return settings;
  }
  if (const std::optional<std::string> listen = Settings.TryReadString(Section, "Listen");
      listen && !listen->empty()) {
    const QHostAddress address(QString::fromStdString(*listen));
    if (address.isNull()) {
      settings.Problems
          << QStringLiteral("Listen: '%1' is not an address").arg(QString::fromStdString(*listen));
      return settings;
    }
    settings.Listen = address;
  }
  const std::optional<std::string> allow = Settings.TryReadString(Section, "Allow");
  // Only an absent Allow falls back to loopback; an Allow given but empty yields an empty list,
  // which takes no peer.
  settings.Allow = allow ? ParseAllowList(QString::fromStdString(*allow), settings.Problems) : LoopbackOnly();
  // The port is set last, so every earlier return leaves the listener off.
  settings.Port = static_cast<uint16_t>(*port);
  return settings;
}
