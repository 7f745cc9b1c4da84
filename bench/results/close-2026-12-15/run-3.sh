#!/bin/bash
cd /tmp/finalrun; RA=/work/main/build/rel; B=$RA
F='^(typing_one_character_without|backspace_one|key_and_its_undo_without|growing_a_line_without|typing_drawn_scrolling)'
uptime > load-start-4
QN_DATA_DIR=$B/share/quillnote taskset -c 7 $B/bench/editor/bench_editor --benchmark_filter="$F" --benchmark_min_time=0.3 --benchmark_repetitions=3 --benchmark_format=json > editor-ra3-1.json 2> editor-ra3-1.err
QN_DATA_DIR=$B/share/quillnote taskset -c 7 $B/bench/model/bench_model_qnf --benchmark_filter='QnfReadSaved|QnfReadCold/1[012]|BM_QnfRead/' --benchmark_repetitions=3 --benchmark_format=json > qnf-ra3-1.json 2> qnf-ra3-1.err
uptime > load-end-4
date -u > done-3
