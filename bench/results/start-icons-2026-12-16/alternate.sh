#!/bin/bash
# usage: alternate.sh outdir core n  -- n invocations of each build, order alternating (before first on odd, after first on even)
out=$1; core=$2; n=$3
cd /work/wt/start3/build/release
mkdir -p $out
for i in $(seq 1 $n); do
  if [ $((i % 2)) -eq 1 ]; then order="before after"; else order="after before"; fi
  for b in $order; do
    python3 /work/wt/start3/bench/results/start-2026-12-16/evict.py main/quillnote.before main/quillnote.after
    echo "== $b invocation $i $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/$b.txt
    ./bench/app/bench_start --rounds 5 --core $core --editor main/quillnote.$b >> $out/$b.txt 2>&1
  done
done
echo finished > $out/done
