#!/usr/bin/env bash
# The MathML peer benchmark in one command: the release build of this one
# benchmark, then our MathML to LaTeX against mathml-to-latex and
# mathml2latex on two corpora (peers from tools/deps.sh's npm cache folder).
# The benchmark runs pinned to one core (QN_BENCH_CORE, default 2); node,
# which it starts, inherits the pinning, so both sides get the same core.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/deps.sh test
./tools/deps.sh bench
build=build/release
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${QN_JOBS:-3}" --target bench_mathml_peers
exec taskset -c "${QN_BENCH_CORE:-2}" "$build/bench/peers/bench_mathml_peers" --benchmark_min_time=0.5 "$@"
