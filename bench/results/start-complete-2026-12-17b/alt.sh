#!/bin/bash
# usage: alt.sh outdir invocations core
out=$1; n=${2:-3}; core=${3:-5}
B=/work/wt-k3/build/release/bench/app/bench_start
for i in $(seq 1 $n); do
  if [ $((i % 2)) = 1 ]; then order="before after"; else order="after before"; fi
  for which in $order; do
    if [ $which = before ]; then ed=/tmp/k3-before/quillnote; else ed=/work/wt-k3/build/release/main/quillnote; fi
    echo "== $which invocation $i $(date -u +%H:%M:%S) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/$which.txt
    $B --rounds 5 --core $core --editor $ed >> $out/$which.txt 2>&1
  done
done
echo finished >> $out/done
