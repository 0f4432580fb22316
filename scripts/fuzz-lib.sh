# shellcheck shell=bash
# Shared by the fuzz scripts: sourced, not run.

# build_fuzzer NAME PKG_CONFIG_MODULES SOURCE...: compiles the sources into build-fuzz/NAME_fuzz with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (clang), warnings as errors; the modules
# ("" for none) give their compile and link flags.
build_fuzzer() {
  local name=$1 modules=$2
  shift 2
  local cflags=() libs=()
  if [ -n "$modules" ]; then
    # shellcheck disable=SC2207  # pkg-config's flags are separate words
    cflags=($(pkg-config --cflags $modules)) libs=($(pkg-config --libs $modules))
  fi
  mkdir -p build-fuzz
  clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Werror -Isrc -Itests/fuzz "${cflags[@]}" "$@" "${libs[@]}" -o "build-fuzz/${name}_fuzz"
}

# fuzz_from_corpus NAME SECONDS [LIBFUZZER OPTION...]: fuzzes build-fuzz/NAME_fuzz for SECONDS from the seeds
# in tests/fuzz/NAME-corpus and the inputs kept in tests/fuzz/NAME-regressions (new inputs go to a scratch
# corpus of this tree, build-fuzz/NAME-corpus); an input that fails is kept in the regressions. Prints the
# fuzzer's figures; on a finding, the end of its log, and fails.
fuzz_from_corpus() {
  local name=$1 seconds=$2
  shift 2
  local out=build-fuzz
  mkdir -p "$out/$name-corpus"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" \
    -artifact_prefix="tests/fuzz/$name-regressions/" \
    "$out/$name-corpus" "tests/fuzz/$name-corpus" "tests/fuzz/$name-regressions" >"$out/$name-fuzz.log" 2>&1 || {
    grep -v '^#[0-9]' "$out/$name-fuzz.log" | tail -n 60
    return 1
  }
  grep -E '^stat::number_of_executed_units|^Done' "$out/$name-fuzz.log" | tr '\n' ' '
  echo
}
