/*
 * Fills a table of PortAudio function pointers. With TAVENDRY_LOAD_PORTAUDIO the table comes from
 * dlopen and dlsym; otherwise it comes from the linked functions. LoadPortAudio keeps the table
 * and a loaded flag in statics. It returns the table once loading has succeeded, and tries again
 * on each call until then.
 */
#include "platform/audio/portaudio/PortAudioLibrary.h"

#ifdef TAVENDRY_LOAD_PORTAUDIO
#include <dlfcn.h>
#endif

namespace {

#ifdef TAVENDRY_LOAD_PORTAUDIO
// By its versioned name, from the system's library directories, as the dynamic linker would find it.
constexpr const char* kLibraryName = "libportaudio.so.2";
// The dlopen handle stays open for the rest of the program once every function is found; it is
// null before that and after a failed load.
void* Handle = nullptr;

template <class TFunction>
bool Find(TFunction& Function, const char* Name) {
  Function = reinterpret_cast<TFunction>(dlsym(Handle, Name));
  return Function != nullptr;
}

// A handle's lookup also searches the libraries it brought, which were loaded for it alone.
void* FindHostFunction(const char* Name) {
  return dlsym(Handle, Name);
}

bool Load(TPortAudioLibrary& Library, std::string& Error) {
  // RTLD_NOW resolves the library's symbols here, so a missing dependency fails now rather than at
  // a later call. RTLD_LOCAL keeps the library's symbols out of the global lookup.
  Handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr) {
    const char* why = dlerror();
    Error = "the PortAudio library (" + std::string(kLibraryName) + ") cannot be loaded" +
            (why != nullptr ? ": " + std::string(why) : std::string());
    return false;
  }
  // The names are looked up in turn. At the first one missing, the handle is closed and the load
  // reported as failed.
  const bool found =
      Find(Library.Initialize, "Pa_Initialize") && Find(Library.Terminate, "Pa_Terminate") &&
      Find(Library.GetErrorText, "Pa_GetErrorText") &&
      Find(Library.GetLastHostErrorInfo, "Pa_GetLastHostErrorInfo") &&
      Find(Library.GetDeviceCount, "Pa_GetDeviceCount") && Find(Library.GetDeviceInfo, "Pa_GetDeviceInfo") &&
      Find(Library.IsFormatSupported, "Pa_IsFormatSupported") && Find(Library.OpenStream, "Pa_OpenStream") &&
      Find(Library.StartStream, "Pa_StartStream") && Find(Library.IsStreamActive, "Pa_IsStreamActive") &&
      Find(Library.AbortStream, "Pa_AbortStream") && Find(Library.CloseStream, "Pa_CloseStream");
  if (!found) {
    Error = "the PortAudio library (" + std::string(kLibraryName) + ") lacks a function the clock needs";
    dlclose(Handle);
    Handle = nullptr;
    return false;
  }
  Library.FindHostFunction = FindHostFunction;
  return true;
}
#else
// A linked build offers no lookup of host functions: every name gives nullptr.
void* FindHostFunction(const char* /*Name*/) {
  return nullptr;
}

bool Load(TPortAudioLibrary& Library, std::string& /*Error*/) {
  Library = {Pa_Initialize,     Pa_Terminate,      Pa_GetErrorText,      Pa_GetLastHostErrorInfo,
             Pa_GetDeviceCount, Pa_GetDeviceInfo,  Pa_IsFormatSupported, Pa_OpenStream,
             Pa_StartStream,    Pa_IsStreamActive, Pa_AbortStream,       Pa_CloseStream,
             FindHostFunction};
  return true;
}
#endif

}  // namespace

const TPortAudioLibrary* LoadPortAudio(std::string& Error) {
  static TPortAudioLibrary library{};
  static bool loaded = false;
  if (!loaded) {
    loaded = Load(library, Error);  // a library installed later is found by the next stand-by
  }
  return loaded ? &library : nullptr;
}
