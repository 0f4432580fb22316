#pragma once

#include <QHostAddress>

#include <chrono>
#include <cstddef>
#include <vector>

// A packet budget per sending address: each sender may send Burst packets at once and Rate a second
// after that; what is beyond is refused before anything reads it. The table of senders is bounded: when
// it is full, the sender heard from longest ago makes room, so that packets from many forged addresses
// cost no more memory than Senders entries.
class TSenderRateLimit {
 public:
  using TClock = std::chrono::steady_clock;

  TSenderRateLimit(double Rate, double Burst, size_t Senders);

  // Whether a packet from Sender at Now is within its budget; takes one packet from it if so.
  bool Take(const QHostAddress& Sender, TClock::time_point Now);

 private:
  struct TSender {
    QHostAddress Address;
    double Tokens = 0;
    TClock::time_point Last;
  };

  double FRate;
  double FBurst;
  size_t FMaxSenders;
  std::vector<TSender> FSenders;
};
