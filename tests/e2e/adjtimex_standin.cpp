// A stand-in for the kernel's adjtimex, put before the C library with LD_PRELOAD: it reads its answer from
// the file named by TAVENDRY_ADJTIMEX_FILE at every call: "MAXERROR_US ESTERROR_US", or "fail" for a
// kernel that will not tell (adjtimex returns -1, as without the file).
#include <sys/timex.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int adjtimex(struct timex* buf) {
  const char* path = std::getenv("TAVENDRY_ADJTIMEX_FILE");
  FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
  long maxerror = 0;
  long esterror = 0;
  const int read = file != nullptr ? std::fscanf(file, "%ld %ld", &maxerror, &esterror) : 0;
  if (file != nullptr) {
    std::fclose(file);
  }
  if (read != 2) {
    errno = EPERM;
    return -1;
  }
  std::memset(buf, 0, sizeof *buf);
  buf->maxerror = maxerror;
  buf->esterror = esterror;
  buf->status = STA_UNSYNC;  // as chrony leaves it: not to be trusted alone
  return TIME_OK;
}

extern "C" int ntp_adjtime(struct timex* buf) {
  return adjtimex(buf);
}
