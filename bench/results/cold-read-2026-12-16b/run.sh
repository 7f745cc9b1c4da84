#!/bin/bash
# run.sh LABEL BEFORE AFTER [CORE [FILTER [ARGS [ROUNDS]]]]: ROUNDS rounds (6) of the benchmarks FILTER
# (by default BM_QnfReadCold/10-12, each the median of 3 repetitions of 5 fresh starts), the two
# builds in turn (before first in odd rounds, after first in even ones), pinned to one core.
# Appends to LABEL.txt beside this script.
label=$1; before=$2; after=$3; core=${4:-3}; filter=${5:-BM_QnfReadCold/1[012]}; args=${6---benchmark_repetitions=3 --benchmark_report_aggregates_only=true}
rounds=${7:-6}
out="$(dirname "$0")/$label.txt"
one() {
  echo "== $label round $1 $2 $(date -u +%H:%M:%S) load $(cut -d' ' -f1-3 /proc/loadavg)"
  taskset -c "$core" "$3" --benchmark_filter="$filter" $args 2>/dev/null | grep -E "^BM_"
}
{
  echo "# $(date -u +%FT%TZ) $label: before=$before after=$after core $core"
  for r in $(seq 1 "$rounds"); do
    if [ $((r % 2)) = 1 ]; then one $r before "$before"; one $r after "$after"
    else one $r after "$after"; one $r before "$before"; fi
  done
  echo "# end $(date -u +%FT%TZ) load $(cut -d' ' -f1-3 /proc/loadavg)"
} >> "$out"
