#!/usr/bin/env bash
# main's bench_editor (bench_editor_main) and this branch's (bench_editor_new),
# copied out of their release builds into $bins, in turn (rounds 1 and 2, or ROUNDS), pinned to one core.
set -euo pipefail
core=${1:-6}
bins=${BINS:-/tmp/bars3bin}
out=${OUT:-$(dirname "$0")}
data=${QN_DATA_DIR:?share/quillnote of the release build}
filter='(typing_one_character|backspace_one_character|key_and_its_undo)_without_drawing/nodes:(1000|4000|10000)/shape:[4-8]$'
for r in ${ROUNDS:-1 2}; do
  for side in main new; do
    QN_DATA_DIR=$data taskset -c "$core" "$bins/bench_editor_$side" --benchmark_filter="$filter" \
      --benchmark_min_time=0.1 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
      --benchmark_format=json > "$out/editor-${side}_r$r.json" 2> "$out/editor-${side}_r$r.err"
    echo "$side r$r done $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/editor-log"
  done
done
