#!/bin/bash
# One run of every row of the speed issue: before and after side by side, each bench on its own core.
out=/tmp/finalrun; mkdir -p $out; cd $out
RB=/work/wt/rb/build/rel; RA=/work/main/build/rel; RR=/work/wt/rbrace/build/rel
uptime > load-start
F='^(typing_one_character_without|backspace_one|key_and_its_undo_without|growing_a_line_without|typing_drawn_scrolling)'
(
for r in 1 2; do
  for side in rb ra; do
    if [ $side = rb ]; then B=$RB; else B=$RA; fi
    QN_DATA_DIR=$B/share/quillnote taskset -c 7 $B/bench/editor/bench_editor --benchmark_filter="$F" --benchmark_min_time=0.3 --benchmark_repetitions=3 --benchmark_format=json > editor-$side-$r.json 2> editor-$side-$r.err
    QN_DATA_DIR=$B/share/quillnote taskset -c 7 $B/bench/model/bench_model_qnf --benchmark_filter='QnfReadSaved|QnfReadCold/1[012]|BM_QnfRead/' --benchmark_repetitions=3 --benchmark_format=json > qnf-$side-$r.json 2> qnf-$side-$r.err
  done
done
date -u > done-editor-qnf ) &
(
export QN_PEER_WARMUP_MS=4000
i=0
for side in rb ra ra rb; do
  i=$((i+1)); if [ $side = rb ]; then B=$RR; else B=$RA; fi
  echo "== $i $side start $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> race-log
  QN_DATA_DIR=$B/share/quillnote taskset -c 6 $B/bench/peers/bench_latex_peers --paired 12 300 > race-$i-$side.txt 2>&1
  echo "== $i $side end $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> race-log
done
date -u > done-race ) &
(
i=0
for side in rb ra ra rb rb ra; do
  i=$((i+1)); if [ $side = rb ]; then E=$RB/main/quillnote; else E=$RA/main/quillnote; fi
  $RA/bench/app/bench_start --rounds 5 --core 5 --editor $E > start-$i-$side.txt 2>&1
done
date -u > done-start ) &
wait
uptime > load-end
