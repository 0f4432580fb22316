/*
 * Checks ParseIniInteger against a separate model of the integer rules: both must give the same
 * value, or both nothing, for every text. Then it runs ReadIniInteger over the text for each key
 * the windows read, for one key named by the text's first two lines, and for one with an empty
 * section and key. Those results are dropped, so that pass can fail only by crashing.
 */
#include "SettingsCheck.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

#include "core/Settings.h"

namespace {

// The integer rules, read the other way round: a whole-text conversion of the standard library.
std::optional<int32_t> ExpectedHex(std::string_view digits) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // The whole text must be hex digits, and empty text is rejected. Any value up to 0xFFFFFFFF is
  // accepted and wraps into the signed range, so "$FFFFFFFF" gives -1.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      value > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ExpectedInteger(std::string_view text) {
  if (text.starts_with('$')) {
    return ExpectedHex(text.substr(1));
  }
  // The size test sends a bare "0x" down the decimal path, where the x fails the whole-text check
  // and gives nothing.
  if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
    return ExpectedHex(text.substr(2));
  }
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) {
    text.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  // A minus sign allows one more than a plus: "-2147483648" is 2^31 and gives the int32 minimum,
  // while "2147483648" is rejected.
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (magnitude > limit) {
    return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  for (const char c : text.substr(0, 64)) {
    if (c >= 0x20 && c < 0x7F) {
      quoted += c;
    } else {
      quoted += "\\x" + std::string(1, "0123456789abcdef"[(c >> 4) & 0xF]) + "0123456789abcdef"[c & 0xF];
    }
  }
  // Only the first 64 bytes are shown, with an ellipsis when the text is longer, and bytes outside
  // printable ASCII appear as \x escapes.
  return "'" + quoted + (text.size() > 64 ? "...'" : "'");
}

}  // namespace

std::string CheckSettingsText(std::string_view Data) {
  const std::optional<int32_t> parsed = ParseIniInteger(Data);
  if (const std::optional<int32_t> expected = ExpectedInteger(Data); parsed != expected) {
    return "the value " + Quoted(Data) + " read as " + (parsed ? std::to_string(*parsed) : "nothing") +
           " where the rules give " + (expected ? std::to_string(*expected) : "nothing");
  }

  // Every key the windows read, and a section and key named by the first two lines of the text.
  struct TKey {
    std::string_view Section;
    std::string_view Ident;
  };
  const auto firstBreak = std::min(Data.find('\n'), Data.size());
  const std::string_view firstLine = Data.substr(0, firstBreak);
  const std::string_view rest = Data.substr(std::min(firstBreak + 1, Data.size()));
  const std::string_view secondLine = rest.substr(0, std::min(rest.find('\n'), rest.size()));
  const TKey keys[] = {
      {"WATCH", "FormMainLeft"}, {"WATCH", "FormMainTop"},     {"WATCH", "FormCntLeft"},
      {"WATCH", "FormCntTop"},   {"WATCH", "FormTimeEdtLeft"}, {"WATCH", "FormTimeEdtTop"},
      {"WATCH", "FormDentLeft"}, {"WATCH", "FormDentTop"},     {"TRIGGER", "STARTLEVEL"},
      {"Main", "InputDevNo"},    {firstLine, secondLine},      {"", ""},
  };
  for (const TKey& key : keys) {
    std::istringstream input{std::string(Data)};
    (void)ReadIniInteger(input, key.Section, key.Ident);
  }
  return {};
}
