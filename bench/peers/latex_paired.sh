#!/usr/bin/env bash
# The LaTeX peer race in pairs: our LaTeX to MathML against KaTeX and our
# LaTeX to PNG against MathJax's SVG, both sides pinned to the same core
# (QN_BENCH_CORE, default 2) and warmed up for QN_PEER_WARMUP_MS (8000 by
# default) on every conversion and corpus, then timed in short slices that
# take turns (ours, peer, peer, ours, ...), node waiting on a pipe while we
# run and we while it runs.  Prints per corpus the median, least and greatest
# of the pairs' ratios and both sides' medians (wall clock and processor
# time).  Takes some 3 minutes with the defaults.
#   bench/peers/latex_paired.sh [PAIRS] [SLICE_MS] [BINARY]
# PAIRS (default 20) pairs of SLICE_MS (default 300) slices each; with no
# binary, the release build's bench_latex_peers (built first, as
# latex_peers.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/../.."
pairs=${1:-20}
slice=${2:-300}
binary=${3:-}
build=build/release
if [ -z "$binary" ]; then
  ./tools/deps.sh test
  export CCACHE_BASEDIR="$PWD"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j "${QN_JOBS:-3}" --target bench_latex_peers qn_generated_fonts
  binary="$build/bench/peers/bench_latex_peers"
fi
export QN_DATA_DIR="${QN_DATA_DIR:-$PWD/$build/share/quillnote}"
export QN_PEER_WARMUP_MS="${QN_PEER_WARMUP_MS:-8000}"
exec taskset -c "${QN_BENCH_CORE:-2}" "$binary" --paired "$pairs" "$slice"
