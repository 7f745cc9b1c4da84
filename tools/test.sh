#!/usr/bin/env bash
# Installs what is missing, builds the test build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh test

build=${QN_TEST_BUILD_DIR:-build/test}
jobs=${QN_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DQN_SANITIZE=ON -DQN_BUILD_TESTS=ON -DQN_BUILD_BENCH=ON -DQN_BUILD_APP=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Each GoogleTest case is registered twice over: alone (label qn_case) and with the rest of its
# suite in one process (label qn_suite; see cmake/qn_discover_tests.py).  A full run takes the
# suites; a run that picks tests (-R, -L, -I, ...) takes the single cases.
picks=
for arg in "$@"; do
  case "$arg" in
    -R|-R*|-E|-E*|-L|-L*|-I|-I*|-U|--tests-regex*|--exclude-regex*|--label-*|--tests-information*|--tests-from-file*)
      picks=yes ;;
  esac
done
if [ -z "$picks" ]; then
  set -- -LE qn_case "$@"
else
  set -- -LE qn_suite "$@"
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
