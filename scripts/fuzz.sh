#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), starting from the seed
# inputs in tests/fuzz/corpus/<target>. New inputs go to build/fuzz/corpus/<target>, crashes
# to build/fuzz/crashes/<target>/. FUZZ_PARALLEL=N runs N targets at once (default 1).
# Prints executions and CPU time per target; exits 1 when a target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
parallel="${FUZZ_PARALLEL:-1}"
targets=(catalogue prefs_file pref_lists stage_id save_file command_line)

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON \
  -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t="$1" work="build/fuzz/corpus/$1" crashes="build/fuzz/crashes/$1/"
  mkdir -p "$work" "$crashes"
  local start end rc=0
  start=$(date +%s)
  build/fuzz/tests/fuzz/fuzz_"$t" "$work" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
    -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes" \
    >"build/fuzz/$t.log" 2>&1 || rc=$?
  end=$(date +%s)
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$' || echo "?")
  local found
  found=$(find "$crashes" -type f | wc -l)
  printf '%-14s %10s executions %6ss CPU  crashes: %s%s\n' "$t" "$execs" "$((end - start))" \
    "$found" "$([ "$rc" -ne 0 ] && echo "  (exit $rc, see build/fuzz/$t.log)" || true)"
  [ "$rc" -eq 0 ] && [ "$found" -eq 0 ]
}

failed=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit "$failed"
