#!/usr/bin/env bash
# fuzz-web.sh [SECONDS]: builds the stage display's readers of a command request (the bearer check, the
# JSON body to a command line, the command table) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and fuzzes them for SECONDS (30 by default) from the seed corpus.
# Exits non-zero on any finding; the input that failed is kept in tests/fuzz/web-regressions/, which the
# web tests replay: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
out=build-fuzz
mkdir -p "$out/web-corpus"
# shellcheck disable=SC2046  # pkg-config's flags are separate words
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror -Isrc -Itests/fuzz $(pkg-config --cflags Qt6Core) \
  src/remote/web/WebCommand.cpp src/remote/RemoteCommand.cpp src/control/HotKeyList.cpp \
  tests/fuzz/WebRequestCheck.cpp tests/fuzz/WebRequestFuzz.cpp \
  $(pkg-config --libs Qt6Core) -o "$out/web_fuzz"
# New inputs go to the first folder (a scratch corpus of this tree); the seeds and regressions are read.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/web_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=tests/fuzz/web-regressions/ \
  "$out/web-corpus" tests/fuzz/web-corpus tests/fuzz/web-regressions >"$out/web-fuzz.log" 2>&1 || {
  grep -v '^#[0-9]' "$out/web-fuzz.log" | tail -n 60
  exit 1
}
grep -E '^stat::number_of_executed_units|^Done' "$out/web-fuzz.log" | tr '\n' ' '
echo
