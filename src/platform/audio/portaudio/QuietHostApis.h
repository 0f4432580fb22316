#pragma once

struct TPortAudioLibrary;

// Keeps the notes that the audio system's host interfaces print while PortAudio probes them (the sound
// server that is not running, the device names the configuration lists but that do not exist) off the
// terminal. Failures still reach the program through PortAudio's error texts.
void QuietHostApis(const TPortAudioLibrary& Library);
