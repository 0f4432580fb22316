/*
 * Keeps a token bucket for each sender. Each packet costs one token, and tokens refill at Rate a
 * second up to Burst. A new or replacing sender starts with a full bucket, so its first Burst
 * packets pass.
 */
#include "remote/osc/SenderRateLimit.h"

#include <algorithm>

TSenderRateLimit::TSenderRateLimit(double Rate, double Burst, size_t Senders)
    : FRate(Rate), FBurst(Burst), FMaxSenders(std::max<size_t>(Senders, 1)) {
  FSenders.reserve(FMaxSenders);
}

bool TSenderRateLimit::Take(const QHostAddress& Sender, TClock::time_point Now) {
  auto sender = std::find_if(FSenders.begin(), FSenders.end(),
                             [&](const TSender& Entry) { return Entry.Address == Sender; });
  if (sender == FSenders.end()) {
    if (FSenders.size() < FMaxSenders) {
      sender = FSenders.insert(FSenders.end(), TSender{Sender, FBurst, Now});
    } else {
      sender = std::min_element(FSenders.begin(), FSenders.end(),
                                [](const TSender& A, const TSender& B) { return A.Last < B.Last; });
      *sender = TSender{Sender, FBurst, Now};
    }
  }
  const double seconds = std::chrono::duration<double>(Now - sender->Last).count();
  // With Rate 200, a sender that has spent its last token gets one back 5 ms later. The max keeps
  // a Now earlier than Last from taking tokens away.
  sender->Tokens = std::min(FBurst, sender->Tokens + std::max(0.0, seconds) * FRate);
  sender->Last = Now;
  if (sender->Tokens < 1) {
    return false;
  }
  sender->Tokens -= 1;
  return true;
}
