#!/usr/bin/env bash
# fuzz-settings.sh [SECONDS]: builds the settings reader alone with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and fuzzes it for SECONDS (60 by default) from the seed corpus.
# Exits non-zero on any finding; the input that failed is kept in tests/fuzz/settings-regressions/,
# which the core tests replay: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror -Isrc -Itests/fuzz \
  src/core/Settings.cpp tests/fuzz/SettingsCheck.cpp tests/fuzz/SettingsFuzz.cpp -o "$out/settings_fuzz"
# New inputs go to the first folder (a scratch corpus of this tree); the seeds and regressions are read.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/settings_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix=tests/fuzz/settings-regressions/ \
  "$out/corpus" tests/fuzz/settings-corpus tests/fuzz/settings-regressions >"$out/fuzz.log" 2>&1 || {
  grep -v '^#[0-9]' "$out/fuzz.log" | tail -n 60
  exit 1
}
grep -E '^stat::number_of_executed_units|^Done' "$out/fuzz.log" | tr '\n' ' '
echo
