#pragma once

#include <portaudio.h>

#include <string>

// The PortAudio functions the wave input calls. Where PortAudio is libportaudio.so.2 (Linux and the like)
// the library is loaded at the first stand-by, not with the program: a clock that never records maps neither
// PortAudio nor the sound libraries it brings (ALSA, JACK), about 0.8 MB of memory. Elsewhere (Windows,
// macOS, whose library has another name) it is linked; the build decides which (TAVENDRY_LOAD_PORTAUDIO).
struct TPortAudioLibrary {
  decltype(&Pa_Initialize) Initialize;
  decltype(&Pa_Terminate) Terminate;
  decltype(&Pa_GetErrorText) GetErrorText;
  decltype(&Pa_GetLastHostErrorInfo) GetLastHostErrorInfo;
  decltype(&Pa_GetDeviceCount) GetDeviceCount;
  decltype(&Pa_GetDeviceInfo) GetDeviceInfo;
  decltype(&Pa_IsFormatSupported) IsFormatSupported;
  decltype(&Pa_OpenStream) OpenStream;
  decltype(&Pa_StartStream) StartStream;
  decltype(&Pa_IsStreamActive) IsStreamActive;
  decltype(&Pa_AbortStream) AbortStream;
  decltype(&Pa_CloseStream) CloseStream;
  // Looks up a function of the sound libraries PortAudio brought with it; nullptr where there is none.
  void* (*FindHostFunction)(const char* Name);
};

// The library, loaded by the first call and kept to the end; called by one thread at a time (the stand-by's
// opening, which never runs twice at once).
// nullptr when it cannot be loaded, with the reason in Error.
const TPortAudioLibrary* LoadPortAudio(std::string& Error);
