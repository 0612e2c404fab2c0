#!/usr/bin/env bash
# Builds the tests of what starts threads under ThreadSanitizer, in a build
# tree of their own (build/tsan), and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_TSAN=ON -DGM_BENCH=OFF >/dev/null
cmake --build "$build" -j "${GM_JOBS:-$(nproc)}" --target thread_tests
# A forked child starts threads of its own (the lease reaper): allowed.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0
ctest --test-dir "$build" --output-on-failure
