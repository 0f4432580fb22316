#pragma once

#include <cstdint>

class TIniFile;

// The on-air cues. Each is off unless the settings file turns it on; with all of them off the clock
// shows and does exactly what it does without them.
//   [CUES] WARNAT=60    a running countdown at or below 60 s shows amber, and the time left to the target
//          DANGERAT=10  at or below 10 s, red
//          FLASH=5      the timer digits flash for 5 s when a countdown reaches zero
//          OVERTIME=1   a countdown past zero counts the time over, up, in red, "+00:00:12.3"
//          NEXTDAY=1    a target earlier in the day than now counts to its next occurrence
//          KEEPRUNNING=1  clock mode leaves a running timer running, unseen
//   [SYNC] LAMP=1       a lamp on the face: the system clock synchronised (green), unknown (amber), not (red)
struct TCueRules {
  int64_t WarnAtMs = 0;
  int64_t DangerAtMs = 0;
  int64_t FlashMs = 0;
  bool Overtime = false;
  bool NextDay = false;
  bool KeepRunning = false;
  bool SyncLamp = false;
  friend bool operator==(const TCueRules&, const TCueRules&) = default;
};

// The rules from the settings file; a negative or unreadable value is off.
TCueRules ReadCueRules(const TIniFile& Settings);
