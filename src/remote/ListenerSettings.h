#pragma once

#include <QHostAddress>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <vector>

class TIniFile;

// Where one of the clock's network listeners binds and whose packets it takes, from its section of the
// settings file:
//   Port    0 (or absent): the listener is off
//   Listen  the address to bind, 127.0.0.1 unless given
//   Allow   addresses and networks ("192.168.10.0/24, 10.0.0.7"), separated by commas or blanks, whose
//           packets are taken; unless given, the loopback addresses only
// A value that cannot be read leaves the listener off (a port or listen address) or is skipped (an allow
// entry); each is named in Problems, for one line on standard error.
struct TListenerSettings {
  uint16_t Port = 0;
  QHostAddress Listen{QHostAddress::LocalHost};
  std::vector<QPair<QHostAddress, int>> Allow;  // address and prefix length
  QStringList Problems;

  bool Enabled() const { return Port != 0; }
  // Whether packets or connections from Peer are taken; an IPv4 address seen through an IPv6 socket
  // ("::ffff:10.0.0.7") counts as the IPv4 address.
  bool Allows(const QHostAddress& Peer) const;
};

TListenerSettings ReadListenerSettings(const TIniFile& Settings, std::string_view Section);

// The allow list's text read into networks; entries that are not an address or network are named in
// Problems.
std::vector<QPair<QHostAddress, int>> ParseAllowList(const QString& Text, QStringList& Problems);
