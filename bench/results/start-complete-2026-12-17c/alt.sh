#!/bin/bash
# usage: alt.sh outdir invocations core
# The builds alternate, the order swapped every invocation; BEFORE and AFTER name the two editors.
out=$1; n=${2:-3}; core=${3:-5}
B=${BENCH:-/work/wt-m4/build/release/bench/app/bench_start}
BEFORE=${BEFORE:-/tmp/m4-before/main/quillnote}; AFTER=${AFTER:-/work/wt-m4/build/release/main/quillnote}
mkdir -p $out
for i in $(seq 1 $n); do
  if [ $((i % 2)) = 1 ]; then order="before after"; else order="after before"; fi
  for which in $order; do
    if [ $which = before ]; then ed=$BEFORE; else ed=$AFTER; fi
    echo "== $which invocation $i $(date -u +%H:%M:%S) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/$which.txt
    $B --rounds 5 --core $core --editor $ed >> $out/$which.txt 2>&1
  done
done
echo finished >> $out/done
