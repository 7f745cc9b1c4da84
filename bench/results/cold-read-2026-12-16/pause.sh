#!/bin/bash
# pause.sh LABEL BEFORE AFTER TEXTS [CORE]: the truly cold case: one start of the cold read of the
# 100,000-node document (TEXTS/cold-12, written by QN_QNF_COLD_TEXTS) five seconds after the
# last, the two builds in turn, six rounds; processor ms of the read and its page faults.
label=$1; before=$2; after=$3; texts=$4; core=${5:-3}
out="$(dirname "$0")/$label.txt"
v() { grep -E "^(compact_stall|thp_fault_alloc) " /proc/vmstat | awk '{printf "%s=%s ", $1, $2}'; }
start() { QN_QNF_COLD_FILE="$texts/cold-12" taskset -c "$core" "$1" | awk '{printf "%.1f ms, %d faults", $1 * 1000, $4}'; }
{
  echo "# $(date -u +%FT%TZ) $label: before=$before after=$after core $core"
  for r in 1 2 3 4 5 6; do
    for b in before after; do
      sleep 5
      bin=$before; [ $b = after ] && bin=$after
      echo "round $r $b $(date -u +%H:%M:%S) load $(cut -d' ' -f1 /proc/loadavg) $(v): $(start "$bin")"
    done
  done
  echo "# end $(date -u +%FT%TZ) $(v)"
} >> "$out"
