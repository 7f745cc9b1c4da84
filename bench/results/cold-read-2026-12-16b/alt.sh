#!/bin/bash
# alt.sh CPUS ROUNDS PAUSE: cold children of the 100,000-node read, base and new in turn
cpus=$1; rounds=$2; pause=${3:-0}
for r in $(seq 1 $rounds); do
  for b in base new1; do
    [ "$pause" != 0 ] && sleep $pause
    QN_QNF_COLD_FILE=/tmp/coldread/texts/cold-12 taskset -c $cpus ./bench_$b | awk -v b=$b '{printf "%s cpu %.1f wall %.1f faults %d | ", b, $1*1000, $5*1000, $4}'
  done; echo
done
