#pragma once

#include <string>
#include <string_view>

// Reads a datagram as the OSC endpoint does, runs what it reads through the command table's reading and
// encodes the answer the sender would get, holding what each result promises: a command is a line the
// table reads, a refusal has its reason, a dropped datagram has no address unless it is one of the
// clock's own. Returns what went wrong, empty when nothing did. Shared by the fuzzer and by the tests
// that replay its corpus.
std::string CheckOscDatagram(std::string_view Data);
