#!/bin/bash
out=$1; n=${2:-3}; core=${3:-4}
B=/work/main/build/release/bench/app/bench_start
cp /work/wt-base/build/release/main/quillnote /tmp/qbase/quillnote
for i in $(seq 1 $n); do
  if [ $((i % 2)) = 1 ]; then order="before after"; else order="after before"; fi
  for which in $order; do
    if [ $which = before ]; then ed=/tmp/qbase/quillnote; else ed=/work/main/build/release/main/quillnote; fi
    echo "== $which invocation $i $(date -u +%H:%M:%S) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/$which.txt
    $B --rounds 5 --core $core --editor $ed >> $out/$which.txt 2>&1
  done
done
echo finished >> $out/done
