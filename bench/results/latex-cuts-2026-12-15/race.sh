#!/bin/bash
# bench_main: bench_latex_peers of main (60f79d17) with the conversion entry's include and the --each mode;
# bench_new: the same after the two cuts (d24cc41a). Release builds (tools/bench.sh's configuration).
core=${1:-5}
out=/tmp/speed2/race; mkdir -p $out
for r in 1 2 3 4; do
 for side in main new; do
  QN_DATA_DIR=/work/wt/speed2/build/release/share/quillnote QN_PEER_WARMUP_MS=4000 taskset -c $core /tmp/speed2/bench_$side --paired 12 300 > $out/${side}_r$r.txt 2> $out/${side}_r$r.err
  echo "$side r$r done $(date +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/log
 done
done
