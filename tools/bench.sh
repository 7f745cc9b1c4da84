#!/usr/bin/env bash
# Builds the release build and runs every benchmark (or those given as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh test
build=build/release
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ $# -gt 0 ]; then benches=("$@"); else benches=("$build"/bench/*/bench_*); fi
for b in "${benches[@]}"; do
  [ -x "$b" ] || b="$build/bench/$b"
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
