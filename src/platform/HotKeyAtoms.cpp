/*
 * Hands out reference-counted 16-bit identifiers for names, from 0xC000 to 0xFFFF. Add gives a
 * known name its identifier again with one more count, or gives a new name the lowest free
 * identifier. Delete drops one count and frees the identifier when the count reaches zero.
 */
#include "platform/HotKeyAtoms.h"

#include <algorithm>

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
  for (uint32_t atom = kFirstAtom; atom <= kLastAtom; ++atom) {
    const bool used = std::any_of(FAtoms.begin(), FAtoms.end(),
                                  [atom](const auto& entry) { return entry.second.Atom == atom; });
    if (!used) {
      FAtoms.emplace(Name, TEntry{static_cast<uint16_t>(atom), 1});
      return static_cast<uint16_t>(atom);
    }
  }
  // Every identifier in the range is taken: 0 is returned and the name is not recorded.
  return 0;
}

void THotKeyAtoms::Delete(uint16_t Atom) {
  const auto found = std::find_if(FAtoms.begin(), FAtoms.end(),
                                  [Atom](const auto& entry) { return entry.second.Atom == Atom; });
  if (found != FAtoms.end() && --found->second.References == 0) {
    FAtoms.erase(found);
  }
}
