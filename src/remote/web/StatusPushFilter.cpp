/*
 * Decides whether a status must reach the web pages. A change in any field other than the
 * self-moving ones sends it at once. Otherwise only the timer is compared, against where a page
 * counts it from the last status sent. The last status sent and its time are kept only when a
 * status is sent, so drift is always measured from what the pages actually hold.
 */
#include "remote/web/StatusPushFilter.h"

#include <QString>

#include <cstdlib>
#include <variant>

namespace {

// The fields that move on their own while the clock runs, and that a page works out for itself.
bool MovesOnItsOwn(const QString& Name) {
  return Name == u"timer" || Name == u"timer_ms" || Name == u"remaining_text";
}

const TStatusField* FindField(const TClockStatus& Status, const char16_t* Name) {
  for (const TStatusField& field : Status) {
    if (field.Name == Name) {
      return &field;
    }
  }
  return nullptr;
}

template <class T>
T ValueOf(const TClockStatus& Status, const char16_t* Name, T Otherwise) {
  const TStatusField* field = FindField(Status, Name);
  const T* value = field != nullptr ? std::get_if<T>(&field->Value) : nullptr;
  return value != nullptr ? *value : Otherwise;
}

}  // namespace

bool TStatusPushFilter::ShouldSend(const TClockStatus& Status, int64_t NowMs) {
  bool send = !FLast || FLast->size() != Status.size();
  for (size_t i = 0; !send && i < Status.size(); ++i) {
    send = Status[i].Name != (*FLast)[i].Name ||
           (!MovesOnItsOwn(Status[i].Name) && !(Status[i].Value == (*FLast)[i].Value));
  }
  if (!send) {
    // Running and direction come from the status last sent, since a page counts by those. Example:
    // 60000 ms was sent, counting down, 2000 ms ago, so 58000 is expected; 58200 is not sent, but
    // 300000 is. While stopped, any difference sends.
    const int64_t sentMs = ValueOf<int64_t>(*FLast, u"timer_ms", 0);
    const bool running = ValueOf<bool>(*FLast, u"running", false);
    const bool down = ValueOf<QString>(*FLast, u"direction", QString()) == u"down";
    const int64_t elapsed = running ? NowMs - FLastAtMs : 0;
    const int64_t expected = down ? sentMs - elapsed : sentMs + elapsed;
    send =
        std::llabs(ValueOf<int64_t>(Status, u"timer_ms", 0) - expected) > (running ? kTimerToleranceMs : 0);
  }
  if (send) {
    FLast = Status;
    FLastAtMs = NowMs;
  }
  return send;
}
