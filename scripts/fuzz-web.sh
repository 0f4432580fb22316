#!/usr/bin/env bash
# fuzz-web.sh [SECONDS]: builds the stage display's readers of a command request (the bearer check, the
# JSON body to a command line, the command table) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and fuzzes them for SECONDS (30 by default) from the seed corpus.
# Exits non-zero on any finding; the input that failed is kept in tests/fuzz/web-regressions/, which the
# web tests replay: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-lib.sh
seconds=${1:-30}
build_fuzzer web Qt6Core \
  src/remote/web/WebCommand.cpp src/remote/RemoteCommand.cpp src/control/HotKeyList.cpp \
  tests/fuzz/WebRequestCheck.cpp tests/fuzz/WebRequestFuzz.cpp
fuzz_from_corpus web "$seconds" -max_len=4096
