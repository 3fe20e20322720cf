#!/usr/bin/env bash
# The long forms of the kill tests.
#   scripts/kill-test.sh [KILLS]           the progress record: KILLS SIGKILLs (default 1,000)
#                                          of a process that keeps recording cleared stages,
#                                          half of them the moment a save's temporary file is
#                                          complete; after each kill the file must be readable
#                                          with every returned clear in it
#   scripts/kill-test.sh --resume [KILLS]  the resume record: KILLS SIGKILLs (default 100) of
#                                          the game playing random inputs; after each kill a
#                                          new start must restore what the last finished turn
#                                          left, undo history included
set -euo pipefail
cd "$(dirname "$0")/.."
resume=0
if [[ "${1:-}" == "--resume" ]]; then
  resume=1
  shift
fi
bash scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON >/dev/null
if [[ $resume == 1 ]]; then
  kills="${1:-100}"
  cmake --build build/test -j"$(nproc)" --target game_tests tumbleweld
  TW_RESUME_KILLS="$kills" ALSOFT_DRIVERS=null build/test/tests/game_tests \
    --gtest_filter='ResumeKillTest.*'
  exit 0
fi
kills="${1:-1000}"
cmake --build build/test -j"$(nproc)" --target rules_tests prefs_crash_child
TW_KILLS="$kills" build/test/tests/rules_tests \
  --gtest_filter='ClearedStageIdListTest.KilledWhileAddingNeverLosesAReturnedAdd'
