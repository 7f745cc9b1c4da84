#!/usr/bin/env bash
# Builds the release build and runs every benchmark (or those given as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh test
build=build/release
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_APP=ON -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${QN_JOBS:-$(nproc)}"
# Arguments name benchmarks (bench_model), areas (model) or paths; none means all.
mapfile -t all < <(find "$build/bench" -mindepth 2 -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort)
benches=()
if [ $# -eq 0 ]; then benches=("${all[@]}"); fi
for arg in "$@"; do
  if [ -x "$arg" ]; then benches+=("$arg"); continue; fi
  found=""
  for b in "${all[@]}"; do
    if [ "$(basename "$b")" = "$arg" ] || [ "$(basename "$b")" = "bench_$arg" ] || [ "$(basename "$(dirname "$b")")" = "$arg" ]; then
      benches+=("$b"); found=1
    fi
  done
  [ -n "$found" ] || { echo "No benchmark named $arg" >&2; exit 2; }
done
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
