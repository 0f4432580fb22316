// libFuzzer entry over the path from an OSC datagram to a command: any finding aborts with what went
// wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "OscRequestCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string failure = CheckOscDatagram({reinterpret_cast<const char*>(Data), Size});
  if (!failure.empty()) {
    std::fprintf(stderr, "OSC request: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
