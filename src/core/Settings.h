#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// The settings file: "Fennimark.ini" in the current working directory, an INI file of integer keys (and a
// few text keys, such as the address a listener binds).
// It is only ever read. Each reader forms the path anew, so a change of working directory between two
// windows is seen by the second.

// The settings file's full path, from the working directory of this moment.
std::filesystem::path SettingsFilePath();

// Reads one integer key. Section and key names match without regard to case; the value may be decimal
// with an optional sign, "$" followed by hex digits, or "0x"/"0X" followed by hex digits. A missing
// file, section or key, an empty value or anything else gives nothing. Only a regular file (or a link
// to one) is read: a named pipe, a device or a directory of that name counts as a missing file.
class TIniFile {
 public:
  explicit TIniFile(std::filesystem::path FileName) : FFileName(std::move(FileName)) {}

  std::optional<int32_t> TryReadInteger(std::string_view Section, std::string_view Ident) const;
  int32_t ReadInteger(std::string_view Section, std::string_view Ident, int32_t Default) const {
    return TryReadInteger(Section, Ident).value_or(Default);
  }
  // A key's text as it stands after the "=", without the blanks around it; an empty value is an empty text.
  std::optional<std::string> TryReadString(std::string_view Section, std::string_view Ident) const;

 private:
  std::filesystem::path FFileName;
};

// The integer rules of the settings file, applied to a value text as it stands after the "=".
std::optional<int32_t> ParseIniInteger(std::string_view Text);

// Reads one integer key from the text of a settings file, by the rules of TIniFile.
std::optional<int32_t> ReadIniInteger(std::istream& Input, std::string_view Section, std::string_view Ident);
// Reads one key's text from the text of a settings file: the first line of the section that names the key.
std::optional<std::string> ReadIniString(std::istream& Input, std::string_view Section,
                                         std::string_view Ident);
