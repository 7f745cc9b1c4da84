#!/usr/bin/env bash
# Instructions a key with its undo in the rows counted, the build before and
# this branch's in turn (both copied out of their release builds):
#   QN_DATA_DIR=<release>/share/quillnote BASE=<bench_editor> NEW=<bench_editor> callgrind-rows.sh > callgrind-instructions.txt
set -euo pipefail
here=$(dirname "$0")
: "${QN_DATA_DIR:?share/quillnote of the release build}" "${BASE:?the build before}" "${NEW:?this branch}"
for r in "10000 0" "100000 0" "1000 6" "10000 6" "4000 6" "100000 3" "1000 4"; do
  "$here/../bars-undo-2026-12-15/callgrind-key.sh" "$BASE" ku $r base
  "$here/../bars-undo-2026-12-15/callgrind-key.sh" "$NEW" ku $r new
done
