#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

// A table of named 16-bit identifiers, counted like the Windows global atom table: adding a name again
// gives its identifier and one more reference; it is gone when every reference is deleted. Identifiers
// come from 0xC000 to 0xFFFF, as string atoms do.
class THotKeyAtoms {
 public:
  uint16_t Add(const std::string& Name);
  void Delete(uint16_t Atom);
  size_t Size() const { return FAtoms.size(); }

 private:
  struct TEntry {
    uint16_t Atom;
    int References;
  };
  std::map<std::string, TEntry> FAtoms;
  std::map<uint16_t, std::string> FNames;
  std::set<uint16_t> FUsed;  // in order, so that the first gap is found by one pass
};
