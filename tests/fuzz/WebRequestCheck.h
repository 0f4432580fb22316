#pragma once

#include <string>
#include <string_view>

// Reads what a client brings to POST /api/command as the stage display does: the first line is the
// Authorization header, the rest the body. Holds what each reader promises: the bearer check agrees with
// a plain comparison of the token; a body gives either a command line of one or two words, with no blank
// or line break in either, that the command table then reads without fault, or no line and the reason.
// Returns what went wrong, empty when nothing did. Shared by the fuzzer and by the tests that replay its
// corpus.
std::string CheckWebRequest(std::string_view Data);
