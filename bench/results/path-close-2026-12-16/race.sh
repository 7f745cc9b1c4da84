#!/usr/bin/env bash
# The paired race of two builds in turn, each pinned to the same core:
#   race.sh BEFORE_BINARY AFTER_BINARY ROUNDS CORE OUTDIR
# (QN_DATA_DIR and QN_PEER_WARMUP_MS as for latex_paired.sh).
set -u
before=$1 after=$2 rounds=${3:-3} core=${4:-4} out=${5:-.}
for r in $(seq 1 "$rounds"); do
  for side in before after; do
    bin=$before; [ "$side" = after ] && bin=$after
    f="$out/race-$side-r$r.txt"
    { echo "$side r$r start $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)"
      taskset -c "$core" "$bin" --paired 12 300
      echo "$side r$r end $(date -u +%T) load $(cut -d' ' -f1-3 /proc/loadavg)"; } > "$f" 2>&1
  done
done
