#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
# Arguments are passed to the game (see `tumbleweld --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)" --target tumbleweld
exec build/release/tumbleweld "$@"
