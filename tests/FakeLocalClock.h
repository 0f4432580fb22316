#pragma once

#include "platform/LocalClock.h"

// A clock that tells whatever time the test sets.
class TFakeLocalClock final : public TLocalClock {
 public:
  TLocalTime Now() const override { return FNow; }
  void Set(const TLocalTime& Now) { FNow = Now; }
  void SetTime(int Hour, int Minute, int Second) {
    FNow.Hour = Hour;
    FNow.Minute = Minute;
    FNow.Second = Second;
  }

 private:
  TLocalTime FNow;
};
