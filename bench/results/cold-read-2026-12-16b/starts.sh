#!/bin/bash
# starts.sh TEXTS CORE ROUNDS BEFORE AFTER [PAUSE]: single cold starts of the 100,000-node read
# (TEXTS/cold-12, written by QN_QNF_COLD_TEXTS), the two builds in turn (before first in odd
# rounds), pinned to one core, PAUSE seconds before each start (none by default); processor ms,
# wall ms and page faults of each read.
texts=$1; core=$2; rounds=$3; before=$4; after=$5; pause=${6:-0}
one() { sleep "$pause"; QN_QNF_COLD_FILE="$texts/cold-12" taskset -c "$core" "$2" | awk -v b="$1" '{printf "%s cpu %.1f wall %.1f faults %d\n", b, $1*1000, $5*1000, $4}'; }
echo "# $(date -u +%FT%TZ) before=$before after=$after core $core pause $pause load $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$rounds"); do
  if [ $((r % 2)) = 1 ]; then one before "$before"; one after "$after"; else one after "$after"; one before "$before"; fi
done
echo "# end $(date -u +%FT%TZ) load $(cut -d' ' -f1-3 /proc/loadavg)"
