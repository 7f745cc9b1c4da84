#!/bin/bash
# The warm QNF read of the saved files and the memory per node, the build
# before (base) and this one (new) in turn, three rounds, pinned to one core.
# (As ../qnf-warm-2026-12-17/run.sh, without the open to the drawn window.)
# usage: run.sh <base dir with bench_model_qnf> <new release build dir> <core> <output folder>
set -u
base=$1 new=$2 core=${3:-5} out=$4
mkdir -p "$out"
export QN_DATA_DIR=$new/share/quillnote
for r in 1 2 3; do
  for b in base new; do
    exe=$new/bench/model/bench_model_qnf
    [ $b = base ] && exe=$base/bench_model_qnf
    taskset -c "$core" "$exe" --benchmark_filter='BM_QnfReadSaved|BM_QnfTreeMemory' --benchmark_repetitions=5 \
      --benchmark_out="$out/qnf-$b-r$r.json" --benchmark_out_format=json > /dev/null 2>&1
    uptime >> "$out/load.txt"
  done
done
