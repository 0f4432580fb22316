/*
 * Reads single keys from the settings file, with no cache, so every read reopens and rescans it. A
 * TIniFile read first checks that the path names a regular file and opens it. ReadIniString then
 * walks the lines and stops at the first matching key of a matching section. ReadIniInteger hands
 * that text to ParseIniInteger, which reads hex after "$" or "0x" and decimal otherwise.
 */
#include "core/Settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kSettingsFileName = "Fennimark.ini";

// Only space, tab, CR and LF are trimmed. CR matters because getline on a CRLF file leaves it at
// the line's end.
std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isSpace(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

// Lengths are compared first, then byte by byte with tolower, so "cues" matches "CUES".
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Hex values take the full 32 bits, so "$FFFFFFFF" is -1, as the Windows tools that write these files expect.
std::optional<int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) {
    return std::nullopt;
  }
  // The value builds in 64 bits and is turned down as soon as it passes 32 bits, so "$100000000"
  // gives nothing rather than wrapping to 0. Leading zeros cost nothing.
  uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) {
      return std::nullopt;
    }
    value = value * 16 + static_cast<uint64_t>(d);
    if (value > std::numeric_limits<uint32_t>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    // The magnitude may reach 2147483648 so that "-2147483648" is accepted. The check after the
    // sign is applied turns down "+2147483648".
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
      return std::nullopt;
    }
  }
  value = negative ? -value : value;
  if (value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::filesystem::path SettingsFilePath() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  // Without a working directory there is no settings file: an empty path reads as a missing file.
  return error ? std::filesystem::path() : directory / kSettingsFileName;
}

std::optional<int32_t> ParseIniInteger(std::string_view Text) {
  if (Text.empty()) {
    return std::nullopt;
  }
  if (Text.front() == '$') {
    return ParseHex(Text.substr(1));
  }
  // The size test wants a digit after the prefix. "0x" alone falls to decimal and fails there on
  // the x, and "$" alone fails in ParseHex as empty.
  if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
    return ParseHex(Text.substr(2));
  }
  return ParseDecimal(Text);
}

namespace {

// Opening a named pipe would wait for a writer, and a device such as /dev/zero never ends: neither is a
// settings file.
template <typename TRead>
auto ReadSettingsFile(const std::filesystem::path& FileName, TRead Read)
    -> decltype(Read(std::declval<std::istream&>())) {
  if (FileName.empty()) {
    return std::nullopt;
  }
  std::error_code error;
  // is_regular_file follows links. On failure it sets error and returns false, so a path that
  // cannot be examined also reads as missing.
  if (!std::filesystem::is_regular_file(FileName, error)) {
    return std::nullopt;
  }
  std::ifstream file(FileName, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  return Read(file);
}

}  // namespace

// A missing file, section or key and an unparsable value all give nothing, with no way to tell
// them apart.
std::optional<int32_t> TIniFile::TryReadInteger(std::string_view Section, std::string_view Ident) const {
  return ReadSettingsFile(FFileName,
                          [&](std::istream& Input) { return ReadIniInteger(Input, Section, Ident); });
}

std::optional<std::string> TIniFile::TryReadString(std::string_view Section, std::string_view Ident) const {
  return ReadSettingsFile(FFileName,
                          [&](std::istream& Input) { return ReadIniString(Input, Section, Ident); });
}

std::optional<int32_t> ReadIniInteger(std::istream& Input, std::string_view Section, std::string_view Ident) {
  const std::optional<std::string> text = ReadIniString(Input, Section, Ident);
  return text ? ParseIniInteger(*text) : std::nullopt;
}

std::optional<std::string> ReadIniString(std::istream& Input, std::string_view Section,
                                         std::string_view Ident) {
  bool inSection = false;
  bool firstLine = true;
  std::string line;
  while (std::getline(Input, line)) {
    std::string_view text(line);
    if (firstLine && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);  // a UTF-8 byte order mark, as editors on Windows write it
    }
    firstLine = false;
    text = Trim(text);
    if (text.empty() || text.front() == ';') {
      continue;
    }
    if (text.front() == '[') {
      const auto close = text.find(']');
      // A header without "]" leaves every section rather than opening one. A section repeated
      // further down the file is searched again, since each header sets inSection anew.
      inSection = close != std::string_view::npos && SameText(Trim(text.substr(1, close - 1)), Section);
      continue;
    }
    if (!inSection) {
      continue;
    }
    const auto equals = text.find('=');
    // A line without "=" is skipped. Only the first "=" splits, so a value may itself contain "=",
    // and the first matching key of the section wins.
    if (equals != std::string_view::npos && SameText(Trim(text.substr(0, equals)), Ident)) {
      return std::string(Trim(text.substr(equals + 1)));
    }
  }
  return std::nullopt;
}
