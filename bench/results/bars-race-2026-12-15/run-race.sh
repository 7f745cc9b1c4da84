core=${1:-6}
out=/tmp/race3
mkdir -p $out
for r in ${ROUNDS:-1 2}; do
 for side in old main new; do
  case $side in old) wt=/work/wt/speed-old;; main) wt=/work/wt/speed-main;; new) wt=/work/wt/speed;; esac
  QN_DATA_DIR=$wt/build/release/share/quillnote QN_PEER_WARMUP_MS=4000 taskset -c $core $wt/build/release/bench/peers/bench_latex_peers --paired 12 300 > $out/${side}_r$r.txt 2> $out/${side}_r$r.err
  echo "$side r$r done $(date +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/log
 done
done
