#!/usr/bin/env bash
# fuzz-osc.sh [SECONDS]: builds the path from an OSC datagram to a command (liblo's decoding, the address
# and argument reading, the command table) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), and fuzzes it for SECONDS (30 by default) from the seed corpus. Exits non-zero on any finding;
# the input that failed is kept in tests/fuzz/osc-regressions/, which the OSC tests replay: commit it with
# the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
out=build-fuzz
mkdir -p "$out/osc-corpus"
# shellcheck disable=SC2046  # pkg-config's flags are separate words
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror -Isrc -Itests/fuzz $(pkg-config --cflags Qt6Core liblo) \
  src/remote/osc/OscRequest.cpp src/remote/osc/OscMessages.cpp src/remote/RemoteCommand.cpp \
  src/control/HotKeyList.cpp tests/fuzz/OscRequestCheck.cpp tests/fuzz/OscRequestFuzz.cpp \
  $(pkg-config --libs Qt6Core liblo) -o "$out/osc_fuzz"
# New inputs go to the first folder (a scratch corpus of this tree); the seeds and regressions are read.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/osc_fuzz" -max_total_time="$seconds" -max_len=4200 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=tests/fuzz/osc-regressions/ \
  "$out/osc-corpus" tests/fuzz/osc-corpus tests/fuzz/osc-regressions >"$out/osc-fuzz.log" 2>&1 || {
  grep -v '^#[0-9]' "$out/osc-fuzz.log" | tail -n 60
  exit 1
}
grep -E '^stat::number_of_executed_units|^Done' "$out/osc-fuzz.log" | tr '\n' ' '
echo
