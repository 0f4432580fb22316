#!/usr/bin/env bash
# fuzz-osc.sh [SECONDS]: builds the path from an OSC datagram to a command (liblo's decoding, the address
# and argument reading, the command table) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), and fuzzes it for SECONDS (30 by default) from the seed corpus. Exits non-zero on any finding;
# the input that failed is kept in tests/fuzz/osc-regressions/, which the OSC tests replay: commit it with
# the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-lib.sh
seconds=${1:-30}
build_fuzzer osc "Qt6Core liblo" \
  src/remote/osc/OscRequest.cpp src/remote/osc/OscMessages.cpp src/remote/RemoteCommand.cpp \
  src/control/HotKeyList.cpp tests/fuzz/OscRequestCheck.cpp tests/fuzz/OscRequestFuzz.cpp
fuzz_from_corpus osc "$seconds" -max_len=4200
