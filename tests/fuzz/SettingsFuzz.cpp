// libFuzzer entry over the settings reader: any finding aborts with what went wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SettingsCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string failure = CheckSettingsText({reinterpret_cast<const char*>(Data), Size});
  if (!failure.empty()) {
    std::fprintf(stderr, "settings reader: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
