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
out=build-fuzz
mkdir -p "$out"
# shellcheck disable=SC2046  # pkg-config's flags are separate words
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror -Isrc -Itests/fuzz $(pkg-config --cflags Qt6Core) \
  src/remote/web/WebCommand.cpp src/remote/RemoteCommand.cpp src/control/HotKeyList.cpp \
  tests/fuzz/WebRequestCheck.cpp tests/fuzz/WebRequestFuzz.cpp \
  $(pkg-config --libs Qt6Core) -o "$out/web_fuzz"
fuzz_from_corpus web "$seconds" -max_len=4096
