#!/bin/bash
# The warm QNF read of the saved files and the memory per node, the build
# before (base) and this one (new) in turn, pinned to one core; then the
# 100,000-node document opened to its drawn window, both builds in turn.
# usage: run.sh <base dir with bench_model_qnf and bench_document_ui> <new release build dir> <core> <output folder>
set -u
base=$1 new=$2 core=${3:-5} out=$4
mkdir -p "$out"
export QN_DATA_DIR=$new/share/quillnote
# rounds <name> <path in the build> <filter>: three rounds, each build in turn.
rounds() {
  for r in 1 2 3; do
    for b in base new; do
      local exe=$new/$2
      [ $b = base ] && exe=$base/$(basename "$2")
      taskset -c "$core" "$exe" --benchmark_filter="$3" --benchmark_repetitions=5 \
        --benchmark_out="$out/$1-$b-r$r.json" --benchmark_out_format=json > /dev/null 2>&1
      uptime >> "$out/load.txt"
    done
  done
}
rounds qnf bench/model/bench_model_qnf 'BM_QnfReadSaved|BM_QnfTreeMemory'
rounds docui bench/document_ui/bench_document_ui 'open_document_to_drawn_window/100000'
