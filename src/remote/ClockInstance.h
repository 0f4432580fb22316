#pragma once

#include <QLockFile>

// One clock per user and display. The first start holds a lock file for as long as it runs; a later
// start hands over to it instead of starting a second clock, whose hot keys would all fail.
class TClockInstance {
 public:
  TClockInstance();

  // True when this process is to be the clock. Otherwise the running clock was asked to raise its
  // windows, and ExitCode says how the hand-over went (0 raised; 1 it did not answer), which standard
  // error has told.
  bool Claim(int& ExitCode);

 private:
  QLockFile FLock;
};
