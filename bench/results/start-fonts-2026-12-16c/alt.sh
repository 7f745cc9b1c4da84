#!/bin/bash
# usage: alt.sh outdir core n exeA exeB -- n invocations of bench_start for each executable (A before, B after),
# the order swapped every invocation, both dropped from the page cache before each
out=$1; core=$2; n=$3; A=$4; B=$5
here=$(dirname $(readlink -f $0))
cd $here/../../../build/release
mkdir -p $out
for i in $(seq 1 $n); do
  if [ $((i % 2)) -eq 1 ]; then order="before after"; else order="after before"; fi
  for b in $order; do
    if [ $b = before ]; then e=$A; else e=$B; fi
    python3 $here/../start-2026-12-16/evict.py $A $B
    echo "== $b invocation $i $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/$b.txt
    ./bench/app/bench_start --rounds 5 --core $core --editor $e >> $out/$b.txt 2>&1
  done
done
echo finished > $out/done
