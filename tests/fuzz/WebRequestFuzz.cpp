// libFuzzer entry over the stage display's readers of a command request: any finding aborts with what
// went wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WebRequestCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string failure = CheckWebRequest({reinterpret_cast<const char*>(Data), Size});
  if (!failure.empty()) {
    std::fprintf(stderr, "web request: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
