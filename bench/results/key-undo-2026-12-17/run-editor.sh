#!/usr/bin/env bash
# The build before (bench_editor_base) and this branch's (bench_editor_new), copied
# out of their release builds into $BINS, in turn (ROUNDS rounds), pinned to one core:
# every row of key_and_its_undo_without_drawing, 3 repetitions each.
#   QN_DATA_DIR=<release>/share/quillnote BINS=/tmp/k1bin run-editor.sh [core]
set -euo pipefail
core=${1:-6}
bins=${BINS:-/tmp/k1bin}
out=${OUT:-$(dirname "$0")}
data=${QN_DATA_DIR:?share/quillnote of the release build}
filter='^key_and_its_undo_without_drawing/'
for r in ${ROUNDS:-1 2}; do
  for side in base new; do
    echo "$side r$r start $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/editor-log"
    QN_DATA_DIR=$data taskset -c "$core" "$bins/bench_editor_$side" --benchmark_filter="$filter" \
      --benchmark_min_time=0.1 --benchmark_repetitions=3 \
      --benchmark_format=json > "$out/editor-${side}_r$r.json" 2> "$out/editor-${side}_r$r.err"
    echo "$side r$r done $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/editor-log"
  done
done
