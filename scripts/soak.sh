#!/usr/bin/env bash
# The long soak: INPUTS random inputs (default 1,000,000) over every shipped stage through
# the real headless game, with the models and the scene checked after every input.
# A release build; SEED picks the random sequence (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
inputs="${1:-1000000}"
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target tw_soak
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
time build/release/tools/tw_soak --inputs "$inputs" --seed "${SEED:-1}"
