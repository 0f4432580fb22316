#!/usr/bin/env bash
# fuzz-settings.sh [SECONDS]: builds the settings reader alone with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and fuzzes it for SECONDS (60 by default) from the seed corpus.
# Exits non-zero on any finding; the input that failed is kept in tests/fuzz/settings-regressions/,
# which the core tests replay: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-lib.sh
seconds=${1:-60}
build_fuzzer settings "" src/core/Settings.cpp tests/fuzz/SettingsCheck.cpp tests/fuzz/SettingsFuzz.cpp
fuzz_from_corpus settings "$seconds"
