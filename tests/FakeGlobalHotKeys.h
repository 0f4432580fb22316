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
    if (Number <= 0 || FRegistered.count(Number) != 0 ||
        std::find(FTaken.begin(), FTaken.end(), Combination) != FTaken.end()) {
      return false;
    }
    FRegistered.emplace(Number, Combination);
    return true;
  }
  void Unregister(int Number) override { FRegistered.erase(Number); }

  // Presses a combination: delivers the number it is registered under, if it is. The handler may
  // release the keys, so nothing of the registrations is held while it runs.
  void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    const THotKeyCombination pressed{Key, Modifiers};
    const auto found = std::find_if(FRegistered.begin(), FRegistered.end(),
                                    [&](const auto& entry) { return entry.second == pressed; });
    if (found != FRegistered.end() && OnHotKey) {
      OnHotKey(found->first);
    }
  }
  // Another program holds this combination.
  void Take(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    FTaken.push_back({Key, Modifiers});
  }

  size_t RegisteredCount() const { return FRegistered.size(); }
  // The combinations registered, by number.
  const std::map<int, THotKeyCombination>& Registered() const { return FRegistered; }

 private:
  std::map<int, THotKeyCombination> FRegistered;
  std::vector<THotKeyCombination> FTaken;
};
