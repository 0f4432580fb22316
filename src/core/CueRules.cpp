/*
 * Builds the on-air cue rules from the [CUES] and [SYNC] sections of the settings file. Thresholds
 * are whole seconds turned into milliseconds, and a switch is on only for the value 1. Each key
 * reopens and rereads the file through ReadInteger.
 */
#include "core/CueRules.h"

#include <algorithm>

#include "core/Settings.h"

namespace {

// Seconds as milliseconds, up to a day: a threshold beyond it would colour every countdown anyway.
int64_t SecondsKey(const TIniFile& Settings, const char* Section, const char* Key) {
  // The clamp runs in int before widening, so the multiply cannot overflow. A missing or negative
  // value gives 0 and leaves the cue off, and WARNAT=90000 becomes 86400000 ms.
  return int64_t{std::clamp(Settings.ReadInteger(Section, Key, 0), 0, 86400)} * 1000;
}

bool SwitchKey(const TIniFile& Settings, const char* Section, const char* Key) {
  return Settings.ReadInteger(Section, Key, 0) == 1;
}

}  // namespace

TCueRules ReadCueRules(const TIniFile& Settings) {
  TCueRules rules;
  rules.WarnAtMs = SecondsKey(Settings, "CUES", "WARNAT");
  rules.DangerAtMs = SecondsKey(Settings, "CUES", "DANGERAT");
  rules.FlashMs = SecondsKey(Settings, "CUES", "FLASH");
  rules.Overtime = SwitchKey(Settings, "CUES", "OVERTIME");
  rules.NextDay = SwitchKey(Settings, "CUES", "NEXTDAY");
  rules.KeepRunning = SwitchKey(Settings, "CUES", "KEEPRUNNING");
  rules.SyncLamp = SwitchKey(Settings, "SYNC", "LAMP");
  return rules;
}
