#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "platform/hotkeys/GlobalHotKeys.h"

// Hot keys that only a test presses. The latest one made is reachable through Current(), as the panel
// makes its own.
class TFakeGlobalHotKeys final : public TGlobalHotKeys {
 public:
  TFakeGlobalHotKeys() { Current() = this; }
  ~TFakeGlobalHotKeys() override {
    LeftBehind() = FRegistered.size();
    if (Current() == this) {
      Current() = nullptr;
    }
  }
  // Registrations that the last fake still held when it was destroyed.
  static size_t& LeftBehind() {
    static size_t count = 0;
    return count;
  }

  static TFakeGlobalHotKeys*& Current() {
    static TFakeGlobalHotKeys* current = nullptr;
    return current;
  }

  bool Register(int Number, const THotKeyCombination& Combination) override {
    if (Number <= 0 || FRegistered.count(Number) != 0 || Listed(FTaken, Combination) ||
        !HasKey(Combination)) {
      return false;
    }
    FRegistered.emplace(Number, Combination);
    return true;
  }
  void Unregister(int Number) override { FRegistered.erase(Number); }
  bool HasKey(const THotKeyCombination& Combination) const override { return !Listed(FMissing, Combination); }

  // Presses a combination: delivers the number it is registered under, if it is. The handler may
  // release the keys, so nothing of the registrations is held while it runs.
  void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    if (const int number = NumberOf({Key, Modifiers}); number != 0 && OnHotKey) {
      OnHotKey(number);
    }
  }
  // A held key's auto-repeat of a combination, delivered as the X11 backend does.
  void Repeat(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    if (const int number = NumberOf({Key, Modifiers}); number != 0 && OnHotKeyRepeat) {
      OnHotKeyRepeat(number);
    }
  }
  // Another program holds this combination, until it lets go of it.
  void Take(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    FTaken.push_back({Key, Modifiers});
  }
  void LetGo(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    std::erase(FTaken, THotKeyCombination{Key, Modifiers});
  }
  // The keyboard has no key for this combination.
  void Remove(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    FMissing.push_back({Key, Modifiers});
  }

  size_t RegisteredCount() const { return FRegistered.size(); }
  // The combinations registered, by number.
  const std::map<int, THotKeyCombination>& Registered() const { return FRegistered; }

 private:
  int NumberOf(const THotKeyCombination& Combination) const {
    const auto found = std::find_if(FRegistered.begin(), FRegistered.end(),
                                    [&](const auto& entry) { return entry.second == Combination; });
    return found != FRegistered.end() ? found->first : 0;
  }
  static bool Listed(const std::vector<THotKeyCombination>& List, const THotKeyCombination& Combination) {
    return std::find(List.begin(), List.end(), Combination) != List.end();
  }

  std::map<int, THotKeyCombination> FRegistered;
  std::vector<THotKeyCombination> FTaken;
  std::vector<THotKeyCombination> FMissing;
};
