#!/usr/bin/env bash
# The LaTeX peer benchmark in one command: the release build of this one
# benchmark, then our LaTeX to MathML and to PNG against KaTeX, Temml and
# MathJax on two corpora (peers from tools/deps.sh's npm cache folder).  The
# benchmark runs pinned to one core (QN_BENCH_CORE, default 2); node, which
# it starts, inherits the pinning, so both sides get the same single core.
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/deps.sh test
build=build/release
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${QN_JOBS:-3}" --target bench_latex_peers qn_generated_fonts
QN_DATA_DIR="$PWD/$build/share/quillnote" exec taskset -c "${QN_BENCH_CORE:-2}" \
  "$build/bench/peers/bench_latex_peers" --benchmark_min_time=0.5 "$@"
