#!/usr/bin/env bash
# Builds a release build and runs every benchmark (time per operation, heap allocations).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=ON
cmake --build build/bench -j"${BENCH_JOBS:-$(nproc)}"
for b in build/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
