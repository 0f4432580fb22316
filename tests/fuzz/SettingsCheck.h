#pragma once

#include <string>
#include <string_view>

// Reads a settings file's text as the windows do, looks up the real keys and names taken from the text
// itself, and holds the integer rules against an independent reading of them. Returns what went wrong,
// empty when nothing did. Shared by the fuzzer and by the tests that replay its corpus.
std::string CheckSettingsText(std::string_view Data);
