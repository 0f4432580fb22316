// The Windows hot-key backend's core run for real (under Wine here): it reserves the clock's 18 keys on its
// message-only window as the backend does, keys are pressed through SendInput as a keyboard sends them
// (the keypad's with NumLock on and off), and each press must arrive once, as its key number, through a
// queued hand-over that runs after the window procedure has returned. A second copy of this program,
// started by the first, holds a key before the backend asks for it and takes all 18 once the backend is
// gone. Prints one line per check; exits 0 when every check passed.
//
//   Win32HotKeysCheck                     the checks
//   Win32HotKeysCheck take TAG N...       the other program: reserves the key numbers N, sets the event
//                                         TAG-ready, and with "hold" before TAG keeps them until TAG-release
//                                         is set; its exit code is (presses received << 8) | keys reserved.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "control/HotKeyList.h"
#include "platform/hotkeys/win32/HotKeysWin32Core.h"
#include "platform/hotkeys/win32/Win32KeyCodes.h"

namespace {

constexpr DWORD kDeliveryTimeoutMs = 5000;
constexpr DWORD kStartTimeoutMs = 60000;  // a program's first start under Wine can be slow

int Failures = 0;

void Check(bool Passed, const std::string& What) {
  std::printf("%s %s\n", Passed ? "ok    " : "FAILED", What.c_str());
  std::fflush(stdout);
  Failures += Passed ? 0 : 1;
}

std::string Hex(unsigned Value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X", Value);
  return text;
}

bool Reserve(Win32HotKeys::THotKeyWindow& Window, int Number) {
  const THotKeyCombination& combination = HotKeyCombination(Number);
  return Window.Register(Number, Win32KeyCodes::ModifierFlags(combination),
                         Win32KeyCodes::VirtualKey(combination));
}

// The backend's hand-over, without the toolkit: the core calls OnHotKey inside its window procedure; the
// number waits there and is delivered by the message loop once DispatchMessage has returned, as the
// toolkit's queued call delivers it from its event loop.
class THandOver {
 public:
  void OnHotKey(int Number) {
    if (!FDispatching) {
      Check(false,
            "key " + std::to_string(Number) + " is handed over outside the hot-key window's procedure");
    }
    FQueued.push_back(Number);
  }

  // Runs the thread's messages until Done holds or TimeoutMs pass; false on time-out.
  bool Run(const std::function<bool()>& Done, DWORD TimeoutMs) {
    const ULONGLONG end = GetTickCount64() + TimeoutMs;
    for (;;) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        FDispatching = true;
        DispatchMessageW(&message);
        FDispatching = false;
        while (!FQueued.empty()) {
          Delivered.push_back(FQueued.front());
          FQueued.pop_front();
        }
      }
      if (Done()) {
        return true;
      }
      const ULONGLONG now = GetTickCount64();
      if (now >= end) {
        return false;
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
  }

  std::vector<int> Delivered;

 private:
  bool FDispatching = false;
  std::deque<int> FQueued;
};

// One key as SendInput presses it: its code, its scan code and whether it is an extended key.
struct TKeyStroke {
  WORD VirtualKey;
  WORD Scan;
  bool Extended;
  friend bool operator==(const TKeyStroke&, const TKeyStroke&) = default;
};

// A low-level keyboard hook set before the backend's, so that it sees the presses that the backend lets
// through, as the programs behind it would. One per program.
class TKeyWitness {
 public:
  TKeyWitness() : FHook(SetWindowsHookExW(WH_KEYBOARD_LL, Procedure, GetModuleHandleW(nullptr), 0)) {}
  ~TKeyWitness() {
    if (FHook != nullptr) {
      UnhookWindowsHookEx(FHook);
    }
  }
  TKeyWitness(const TKeyWitness&) = delete;
  TKeyWitness& operator=(const TKeyWitness&) = delete;

  bool Set() const { return FHook != nullptr; }
  static bool Saw(const TKeyStroke& Key) { return std::find(Seen.begin(), Seen.end(), Key) != Seen.end(); }
  static void Forget() { Seen.clear(); }

 private:
  static LRESULT CALLBACK Procedure(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code == HC_ACTION && (WParam == WM_KEYDOWN || WParam == WM_SYSKEYDOWN)) {
      const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(LParam);
      Seen.push_back({static_cast<WORD>(key->vkCode), static_cast<WORD>(key->scanCode),
                      (key->flags & LLKHF_EXTENDED) != 0});
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
  }

  static inline std::vector<TKeyStroke> Seen;
  HHOOK FHook;
};

INPUT KeyInput(const TKeyStroke& Key, bool Down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = Key.VirtualKey;
  input.ki.wScan = Key.Scan;
  input.ki.dwFlags = (Key.Extended ? KEYEVENTF_EXTENDEDKEY : 0U) | (Down ? 0U : KEYEVENTF_KEYUP);
  return input;
}

TKeyStroke Stroke(WORD VirtualKey) {
  const UINT scan = MapVirtualKeyW(VirtualKey, MAPVK_VK_TO_VSC);
  const bool extended = VirtualKey == VK_LEFT || VirtualKey == VK_RIGHT || VirtualKey == VK_UP ||
                        VirtualKey == VK_DOWN || VirtualKey == VK_HOME || VirtualKey == VK_END ||
                        VirtualKey == VK_PRIOR || VirtualKey == VK_NEXT || VirtualKey == VK_INSERT;
  return {VirtualKey, static_cast<WORD>(scan), extended};
}

// Presses Key with the modifiers of Flags held, as a person would: modifiers down, key down and up,
// modifiers up.
bool Press(const TKeyStroke& Key, UINT Flags) {
  static constexpr struct {
    UINT Flag;
    WORD VirtualKey;
  } kModifierKeys[] = {
      {MOD_CONTROL, VK_CONTROL}, {MOD_SHIFT, VK_SHIFT}, {MOD_ALT, VK_MENU}, {MOD_WIN, VK_LWIN}};
  std::vector<INPUT> inputs;
  for (const auto& modifier : kModifierKeys) {
    if ((Flags & modifier.Flag) != 0) {
      inputs.push_back(KeyInput(Stroke(modifier.VirtualKey), true));
    }
  }
  inputs.push_back(KeyInput(Key, true));
  inputs.push_back(KeyInput(Key, false));
  for (auto modifier = std::rbegin(kModifierKeys); modifier != std::rend(kModifierKeys); ++modifier) {
    if ((Flags & modifier->Flag) != 0) {
      inputs.push_back(KeyInput(Stroke(modifier->VirtualKey), false));
    }
  }
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool PressNumber(int Number) {
  const THotKeyCombination& combination = HotKeyCombination(Number);
  return Press(Stroke(static_cast<WORD>(Win32KeyCodes::VirtualKey(combination))),
               Win32KeyCodes::ModifierFlags(combination));
}

std::string Numbers(const std::vector<int>& Values) {
  std::string text = "[";
  for (const int value : Values) {
    text += (text.size() > 1 ? " " : "") + std::to_string(value);
  }
  return text + "]";
}

// Presses the key of Number and waits for what arrives up to the press of a last key (F1, key 1), so that
// a second delivery of the first press shows before the check. Returns what arrived before that last key.
std::vector<int> Deliveries(THandOver& HandOver, const std::function<bool()>& PressKey) {
  HandOver.Delivered.clear();
  TKeyWitness::Forget();
  if (!PressKey() || !PressNumber(1)) {
    return {-1};
  }
  HandOver.Run([&] { return !HandOver.Delivered.empty() && HandOver.Delivered.back() == 1; },
               kDeliveryTimeoutMs);
  std::vector<int> before = HandOver.Delivered;
  if (!before.empty() && before.back() == 1) {
    before.pop_back();
  } else {
    before.push_back(-1);  // the last key never came
  }
  return before;
}

void SetNumLock(THandOver& HandOver, bool On) {
  HandOver.Run([] { return true; }, 0);
  if (((GetKeyState(VK_NUMLOCK) & 1) != 0) != On) {
    Press(Stroke(VK_NUMLOCK), 0);
    HandOver.Run([On] { return ((GetKeyState(VK_NUMLOCK) & 1) != 0) == On; }, kDeliveryTimeoutMs);
  }
  Check(((GetKeyState(VK_NUMLOCK) & 1) != 0) == On, std::string("NumLock is ") + (On ? "on" : "off"));
}

// The other program of a check: this program started again with "take".
class TOtherProgram {
 public:
  TOtherProgram(bool Hold, const std::vector<int>& Numbers) {
    const std::string tag =
        "TavendryHotKeysCheck-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++Started);
    FReady = CreateEventA(nullptr, TRUE, FALSE, (tag + "-ready").c_str());
    FRelease = CreateEventA(nullptr, TRUE, FALSE, (tag + "-release").c_str());
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = "\"" + std::string(self) + "\" take " + (Hold ? "hold " : "") + tag;
    for (const int number : Numbers) {
      command += " " + std::to_string(number);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &FProcess) == FALSE) {
      FProcess.hProcess = nullptr;
    }
  }
  ~TOtherProgram() {
    Finish();
    CloseHandle(FReady);
    CloseHandle(FRelease);
  }
  TOtherProgram(const TOtherProgram&) = delete;
  TOtherProgram& operator=(const TOtherProgram&) = delete;

  // Whether it has reserved its keys (or ended trying).
  bool Ready() {
    if (FProcess.hProcess == nullptr) {
      return false;
    }
    HANDLE handles[] = {FReady, FProcess.hProcess};
    return WaitForMultipleObjects(2, handles, FALSE, kStartTimeoutMs) != WAIT_TIMEOUT;
  }

  // Lets it go; its exit code, or -1 when it did not end.
  long Finish() {
    if (FProcess.hProcess == nullptr) {
      return -1;
    }
    SetEvent(FRelease);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(FProcess.hProcess, kStartTimeoutMs) != WAIT_OBJECT_0 ||
        GetExitCodeProcess(FProcess.hProcess, &code) == FALSE) {
      TerminateProcess(FProcess.hProcess, 1);
    }
    CloseHandle(FProcess.hProcess);
    CloseHandle(FProcess.hThread);
    FProcess.hProcess = nullptr;
    return static_cast<long>(code);
  }

 private:
  static inline int Started = 0;
  HANDLE FReady = nullptr;
  HANDLE FRelease = nullptr;
  PROCESS_INFORMATION FProcess{};
};

int TakeKeys(int Count, char** Arguments) {
  int index = 0;
  const bool hold = Count > 0 && std::string(Arguments[0]) == "hold";
  index += hold ? 1 : 0;
  if (index >= Count) {
    return 255;
  }
  const std::string tag = Arguments[index++];
  int presses = 0;
  Win32HotKeys::THotKeyWindow window([&presses](int) { ++presses; });
  int reserved = 0;
  for (; index < Count; ++index) {
    reserved += Reserve(window, std::atoi(Arguments[index])) ? 1 : 0;
  }
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (tag + "-ready").c_str());
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, (tag + "-release").c_str());
  if (ready == nullptr || release == nullptr) {
    return 254;
  }
  SetEvent(ready);
  while (hold && MsgWaitForMultipleObjects(1, &release, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
  }
  return (presses << 8) | reserved;
}

// The keys a keyboard sends for the keypad's digits with NumLock off: the navigation key's code with the
// keypad's scan code, not marked extended (the separate arrow and navigation keys are).
constexpr TKeyStroke kKeypadWithoutNumLock[] = {
    {VK_INSERT, 0x52, false}, {VK_END, 0x4f, false},   {VK_DOWN, 0x50, false},  {VK_NEXT, 0x51, false},
    {VK_LEFT, 0x4b, false},   {VK_CLEAR, 0x4c, false}, {VK_RIGHT, 0x4d, false}, {VK_HOME, 0x47, false},
    {VK_UP, 0x48, false},     {VK_PRIOR, 0x49, false},
};

constexpr int kHeld = 8;  // Ctrl+KP5, reserved by another program before the backend asks

std::string Named(int Number) {
  return std::string(HotKeyName(Number)) + " (key " + std::to_string(Number) + ")";
}

// The key of a hot key as the keyboard sends it with NumLock on or off.
TKeyStroke KeyOf(int Number, bool NumLock) {
  const THotKeyCombination& combination = HotKeyCombination(Number);
  if (!NumLock && combination.Modifiers.testFlag(Qt::KeypadModifier)) {
    return kKeypadWithoutNumLock[static_cast<size_t>(combination.Key - Qt::Key_0)];
  }
  return Stroke(static_cast<WORD>(Win32KeyCodes::VirtualKey(combination)));
}

std::string Witnessed(const TKeyStroke& Key) {
  return TKeyWitness::Saw(Key) ? "a keyboard hook set before the backend's sees it"
                               : "kept from the keyboard hooks set before the backend's";
}

// Presses keys 2 to 18 (key 1 ends each press's wait) with NumLock on or off; returns how many presses
// of the held key were made.
int CheckPresses(THandOver& HandOver, bool NumLock) {
  SetNumLock(HandOver, NumLock);
  int heldPresses = 0;
  for (int number = 2; number <= kHotKeyCount; ++number) {
    const TKeyStroke key = KeyOf(number, NumLock);
    const std::vector<int> arrived = Deliveries(HandOver, [&key, number] {
      return Press(key, Win32KeyCodes::ModifierFlags(HotKeyCombination(number)));
    });
    heldPresses += number == kHeld ? 1 : 0;
    const std::vector<int> wanted = number == kHeld ? std::vector<int>{} : std::vector<int>{number};
    // Keyboard hooks see every press before RegisterHotKey takes it; the backend's own hook, which finds
    // the keypad's digits with NumLock off, keeps them from the hooks set before it.
    const bool keptFromHooks =
        !NumLock && number != kHeld && HotKeyCombination(number).Modifiers.testFlag(Qt::KeypadModifier);
    Check(arrived == wanted && TKeyWitness::Saw(key) != keptFromHooks,
          std::string(NumLock ? "NumLock on, " : "NumLock off, ") + Named(number) + " pressed (key code 0x" +
              Hex(key.VirtualKey) + "): " + Numbers(arrived) + " arrives, " + Witnessed(key));
  }
  return heldPresses;
}

// The separate navigation keys send the codes of the keypad's digits with NumLock off: with Ctrl they are
// no hot keys and go on to the other programs (Ctrl+Left and Ctrl+Right are hot keys of their own).
void CheckNavigationKeys(THandOver& HandOver) {
  for (TKeyStroke key : kKeypadWithoutNumLock) {
    if (key.VirtualKey != VK_CLEAR && key.VirtualKey != VK_LEFT && key.VirtualKey != VK_RIGHT) {
      key.Extended = true;
      const std::vector<int> arrived = Deliveries(HandOver, [&key] { return Press(key, MOD_CONTROL); });
      Check(arrived.empty() && TKeyWitness::Saw(key),
            "Ctrl with the navigation key 0x" + Hex(key.VirtualKey) + " pressed: " + Numbers(arrived) +
                " arrives, " + Witnessed(key));
    }
  }
}

void RunChecks() {
  THandOver handOver;
  TOtherProgram holder(true, {kHeld});
  Check(holder.Ready(), "another program has reserved " + Named(kHeld) + " first");
  TKeyWitness witness;
  Check(witness.Set(), "a keyboard hook stands for the programs behind the backend");
  int heldPresses = 0;
  {
    Win32HotKeys::THotKeyWindow window([&handOver](int Number) { handOver.OnHotKey(Number); });
    Check(window.Made(), "the backend made its message-only window");
    for (int number = 1; number <= kHotKeyCount; ++number) {
      const bool reserved = Reserve(window, number);
      Check(reserved == (number != kHeld),
            Named(number) + (number != kHeld ? " reserved" : " reported held"));
    }
    heldPresses += CheckPresses(handOver, true);
    heldPresses += CheckPresses(handOver, false);
    CheckNavigationKeys(handOver);
    SetNumLock(handOver, true);
    window.Unregister(18);
    const std::vector<int> afterUnregister = Deliveries(handOver, [] { return PressNumber(18); });
    Check(afterUnregister.empty(),
          Named(18) + " pressed after Unregister: " + Numbers(afterUnregister) + " arrives");
  }
  const long held = holder.Finish();
  Check(held == ((heldPresses << 8) | 1), "the other program kept " + Named(kHeld) + " and received its " +
                                              std::to_string(heldPresses) + " presses (exit code " +
                                              std::to_string(held) + ")");

  // With the backend gone its keys are free, and the keypad's presses go on with NumLock off too.
  SetNumLock(handOver, false);
  const TKeyStroke keypad7 = KeyOf(3, false);
  TKeyWitness::Forget();
  handOver.Delivered.clear();
  const bool passed = Press(keypad7, MOD_CONTROL) &&
                      handOver.Run([&keypad7] { return TKeyWitness::Saw(keypad7); }, kDeliveryTimeoutMs);
  Check(passed && handOver.Delivered.empty(), "with the backend gone, NumLock off, " + Named(3) +
                                                  " pressed: nothing arrives, " + Witnessed(keypad7));
  std::vector<int> all;
  for (int number = 1; number <= kHotKeyCount; ++number) {
    all.push_back(number);
  }
  TOtherProgram taker(false, all);
  const bool ready = taker.Ready();
  const long taken = taker.Finish();
  Check(ready && (taken & 0xff) == kHotKeyCount,
        "with the backend gone another program reserves " + std::to_string(taken & 0xff) + " of the 18 keys");
}

}  // namespace

int main(int Count, char** Arguments) {
  if (Count >= 2 && std::string(Arguments[1]) == "take") {
    return TakeKeys(Count - 2, Arguments + 2);
  }
  RunChecks();
  std::printf("%s\n",
              Failures == 0 ? "all checks passed" : (std::to_string(Failures) + " checks failed").c_str());
  return Failures == 0 ? 0 : 1;
}
