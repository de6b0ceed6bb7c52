#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer) in their own build folder, build-fuzz/.
#   tools/fuzz.sh TARGET SECONDS   build TARGET and fuzz it for SECONDS
#   tools/fuzz.sh all SECONDS      every target in turn, SECONDS each (what CI runs, 30 s each)
#   tools/fuzz.sh list             the targets
# A target starts from its seed corpus (tests/fuzz/corpus/TARGET/) and its regression inputs
# (tests/fuzz/regressions/TARGET/); what it learns stays in build-fuzz/corpus/TARGET/ for the next
# run. An input that breaks a property or crashes is written to build-fuzz/artifacts/TARGET/ and
# the run exits 1: keep the input under tests/fuzz/regressions/TARGET/, where the normal test
# suite replays it. Environment: JOBS (parallel build jobs, default nproc), FUZZ_FLAGS (more
# libFuzzer options, e.g. "-max_len=65536").
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

usage() {
  echo "usage: tools/fuzz.sh TARGET|all SECONDS, or tools/fuzz.sh list" >&2
  exit 2
}

targets() {
  sed -n 's/^dremal_fuzz_target(\([a-z0-9_]*\).*/\1/p' tests/fuzz/CMakeLists.txt
}

configure() {
  if ! command -v clang++-14 >/dev/null; then
    echo "tools/fuzz.sh: clang++-14 is missing (tools/setup.sh test installs clang-14 and" \
      "libclang-rt-14-dev)" >&2
    exit 2
  fi
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDREMAL_FUZZ=ON -DDREMAL_BUILD_TESTS=OFF -DDREMAL_BUILD_BENCH=OFF -DDREMAL_BUILD_QT=OFF >/dev/null
  fi
}

# Fuzzes one target; prints one summary line; fails when the target found an input.
fuzz() {
  local target=$1 seconds=$2
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  local seeds=()
  # samples/TARGET: the sample files a target takes as seeds, copied there by its build.
  for dir in tests/fuzz/corpus/$target tests/fuzz/regressions/$target "$build/tests/fuzz/samples/$target"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  local dict=()
  [ -f "tests/fuzz/$target.dict" ] && dict=("-dict=tests/fuzz/$target.dict")
  local log="$build/$target.log"
  local status=0
  # shellcheck disable=SC2086  # FUZZ_FLAGS holds several options
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/$target" "$work" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    ${FUZZ_FLAGS:-} >"$log" 2>&1 || status=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "$target: FAILED after ${runs:-?} executions; the input is in $artifacts/ (log: $log)" >&2
    return 1
  fi
  echo "$target: ${runs:-0} executions in ${seconds} s (${rate:-0}/s), no failure"
}

case "${1:-}" in
  list)
    targets
    ;;
  all)
    [ $# -eq 2 ] || usage
    configure
    cmake --build "$build" -j "$jobs" --target fuzz_targets
    passed=0 failed=0
    for t in $(targets); do
      if fuzz "$t" "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    done
    echo "fuzz: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
  "" | -*)
    usage
    ;;
  *)
    [ $# -eq 2 ] || usage
    targets | grep -qx "$1" || { echo "tools/fuzz.sh: no target $1 (see tools/fuzz.sh list)" >&2; exit 2; }
    configure
    cmake --build "$build" -j "$jobs" --target "$1"
    fuzz "$1" "$2"
    ;;
esac
