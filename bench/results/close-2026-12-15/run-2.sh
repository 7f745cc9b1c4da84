#!/bin/bash
# Second pass: the code as the issue found it (4d2c194) against the end, then the starts alone.
out=/tmp/finalrun; cd $out
R0=/work/wt/r0/build/rel; RA=/work/main/build/rel
uptime > load-start-2
F='^(typing_one_character_without|backspace_one|key_and_its_undo_without|growing_a_line_without|typing_drawn_scrolling)'
(
for r in 1 2; do
  for side in r0 ra0; do
    if [ $side = r0 ]; then B=$R0; else B=$RA; fi
    QN_DATA_DIR=$B/share/quillnote taskset -c 7 $B/bench/editor/bench_editor --benchmark_filter="$F" --benchmark_min_time=0.3 --benchmark_repetitions=3 --benchmark_format=json > editor-$side-$r.json 2> editor-$side-$r.err
    QN_DATA_DIR=$B/share/quillnote taskset -c 7 $B/bench/model/bench_model_qnf --benchmark_filter='QnfReadSaved|QnfReadCold/1[012]|BM_QnfRead/' --benchmark_repetitions=3 --benchmark_format=json > qnf-$side-$r.json 2> qnf-$side-$r.err
  done
done
date -u > done-editor-qnf-2 ) &
(
export QN_PEER_WARMUP_MS=4000
echo "== 5 r0 start $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> race-log
QN_DATA_DIR=$R0/share/quillnote taskset -c 6 $R0/bench/peers/bench_latex_peers --paired 12 300 > race-5-r0.txt 2>&1
echo "== 5 r0 end $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> race-log
date -u > done-race-2 ) &
wait
uptime > load-start-3
i=10
for side in r0 ra ra r0 r0 ra ra r0; do
  i=$((i+1)); if [ $side = r0 ]; then E=$R0/main/quillnote; else E=$RA/main/quillnote; fi
  $RA/bench/app/bench_start --rounds 5 --core 5 --editor $E > start-$i-$side.txt 2>&1
done
uptime > load-end-3
date -u > done-start-2
