#!/bin/bash
# bench_main: bench_latex_peers of main before the change (8cc86d84, with the --each index of this change),
# built in a worktree of that commit;
# bench_new: after it. Release builds (tools/bench.sh's configuration), each with its own data folder.
core=${1:-5}
out=${2:-/tmp/lead/race}; mkdir -p $out
for r in 1 2 3; do
 for side in main new; do
  if [ $side = main ]; then data=/work/wt/racebase/build/release/share/quillnote; else data=/work/main/build/release/share/quillnote; fi
  QN_DATA_DIR=$data QN_PEER_WARMUP_MS=4000 taskset -c $core /tmp/lead/bench_$side --paired 12 300 > $out/race-${side}_r$r.txt 2> $out/race-${side}_r$r.err
  echo "$side r$r done $(date +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/race-log
 done
done
