#include "platform/audio/portaudio/QuietHostApis.h"

#include "platform/audio/portaudio/PortAudioLibrary.h"

namespace {

// Signatures of the two libraries' hooks. Looked up at run time: PortAudio brings the libraries it was
// built with, and a build without one of them simply has nothing to quiet.
using TAlsaErrorHandler = void (*)(const char* File, int Line, const char* Function, int Error,
                                   const char* Format, ...);
using TAlsaSetErrorHandler = int (*)(TAlsaErrorHandler Handler);
using TJackMessage = void (*)(const char* Message);
using TJackSetMessage = void (*)(TJackMessage Function);

void SilentAlsa(const char* /*File*/, int /*Line*/, const char* /*Function*/, int /*Error*/,
                const char* /*Format*/, ...) {
}
void SilentJack(const char* /*Message*/) {
}

template <class TFunction>
TFunction Lookup(const TPortAudioLibrary& Library, const char* Name) {
  return reinterpret_cast<TFunction>(Library.FindHostFunction(Name));
}

}  // namespace

void QuietHostApis(const TPortAudioLibrary& Library) {
  if (const auto setAlsa = Lookup<TAlsaSetErrorHandler>(Library, "snd_lib_error_set_handler")) {
    setAlsa(SilentAlsa);
  }
  static const char* const kJackHooks[] = {"jack_set_error_function", "jack_set_info_function"};
  for (const char* name : kJackHooks) {
    if (const auto setJack = Lookup<TJackSetMessage>(Library, name)) {
      setJack(SilentJack);
    }
  }
}
