#!/usr/bin/env bash
# The long form of the progress kill test: KILLS SIGKILLs (default 1,000) of a process that
# keeps recording cleared stages, half of them the moment a save's temporary file is
# complete; after each kill the file must be readable with every returned clear in it.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
bash scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)" --target services_tests prefs_crash_child
TW_KILLS="$kills" build/test/tests/services_tests \
  --gtest_filter='ClearedStageIdListTest.KilledWhileAddingNeverLosesAReturnedAdd'
