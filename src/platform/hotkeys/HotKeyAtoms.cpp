/*
 * Hands out reference-counted 16-bit identifiers per name, reusing the lowest free one. Three
 * containers are kept in step: name to entry, identifier to name, and the sorted set of
 * identifiers in use.
 */
#include "platform/hotkeys/HotKeyAtoms.h"

namespace {

constexpr uint32_t kFirstAtom = 0xC000;
constexpr uint32_t kLastAtom = 0xFFFF;

}  // namespace

uint16_t THotKeyAtoms::Add(const std::string& Name) {
  if (auto found = FAtoms.find(Name); found != FAtoms.end()) {
    ++found->second.References;
    return found->second.Atom;
  }
  // The lowest identifier not in use.
  uint32_t atom = kFirstAtom;
  // The walk stops at the first gap: with 0xC000 and 0xC001 used it yields 0xC002, with only
  // 0xC001 used it yields 0xC000.
  for (const uint16_t used : FUsed) {
    if (used != atom) {
      break;
    }
    ++atom;
  }
  // atom is 32-bit, so with all 16384 identifiers taken it reaches 0x10000 and 0 is returned.
  if (atom > kLastAtom) {
    return 0;
  }
  FAtoms.emplace(Name, TEntry{static_cast<uint16_t>(atom), 1});
  FUsed.insert(static_cast<uint16_t>(atom));
  FNames.emplace(static_cast<uint16_t>(atom), Name);
  return static_cast<uint16_t>(atom);
}

void THotKeyAtoms::Delete(uint16_t Atom) {
  const auto name = FNames.find(Atom);
  if (name == FNames.end()) {
    return;
  }
  const auto entry = FAtoms.find(name->second);
  if (--entry->second.References == 0) {
    FAtoms.erase(entry);
    FUsed.erase(Atom);
    FNames.erase(name);
  }
}
