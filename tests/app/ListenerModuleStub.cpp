// A stand-in for the listeners' module: a library that exports the entry point (TAVENDRY_STUB_ENTRY) or
// exports nothing of the kind.
class QObject;
class TClockModel;
class TIniFile;
class TRemoteControl;

#ifdef TAVENDRY_STUB_ENTRY
extern "C" __attribute__((visibility("default"))) QObject* TavendryStartListeners(
    TClockModel& /*Model*/, TRemoteControl& /*Control*/, const TIniFile& /*Settings*/) {
  return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int TavendryListenerStubWithoutEntry() {
  return 0;
}
#endif
