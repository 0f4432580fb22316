#pragma once

#include <map>
#include <utility>

#include "platform/hotkeys/GlobalHotKeys.h"
#include "platform/hotkeys/HotKeyAtoms.h"

// Hot keys that only a test presses. The latest one made is reachable through Current(), as the panel
// makes its own.
class TFakeGlobalHotKeys final : public TGlobalHotKeys {
 public:
  TFakeGlobalHotKeys() { Current() = this; }
  ~TFakeGlobalHotKeys() override {
    LeftBehind() = FRegistered.size() + FAtoms.Size();
    if (Current() == this) {
      Current() = nullptr;
    }
  }
  // Registrations and atoms that the last fake still held when it was destroyed.
  static size_t& LeftBehind() {
    static size_t count = 0;
    return count;
  }

  static TFakeGlobalHotKeys*& Current() {
    static TFakeGlobalHotKeys* current = nullptr;
    return current;
  }

  uint16_t AddAtom(const std::string& Name) override { return FAtoms.Add(Name); }
  void DeleteAtom(uint16_t Atom) override { FAtoms.Delete(Atom); }
  bool Register(QWidget* /*Window*/, uint16_t Id, uint32_t Modifiers, uint32_t VirtualKey) override {
    const auto combination = std::make_pair(Modifiers, VirtualKey);
    if (FTaken.count(combination) != 0) {
      return false;
    }
    FRegistered[combination] = Id;
    return true;
  }
  void Unregister(QWidget* /*Window*/, uint16_t Id) override {
    std::erase_if(FRegistered, [Id](const auto& entry) { return entry.second == Id; });
  }

  // Presses a combination: delivers its identifier if it is registered.
  void Press(uint32_t Modifiers, uint32_t VirtualKey) {
    if (const auto found = FRegistered.find({Modifiers, VirtualKey});
        found != FRegistered.end() && OnHotKey) {
      OnHotKey(found->second);
    }
  }
  // Another program holds this combination.
  void Take(uint32_t Modifiers, uint32_t VirtualKey) { FTaken[{Modifiers, VirtualKey}] = true; }

  size_t RegisteredCount() const { return FRegistered.size(); }
  size_t AtomCount() const { return FAtoms.Size(); }

 private:
  THotKeyAtoms FAtoms;
  std::map<std::pair<uint32_t, uint32_t>, uint16_t> FRegistered;
  std::map<std::pair<uint32_t, uint32_t>, bool> FTaken;
};
