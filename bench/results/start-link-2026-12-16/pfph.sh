#!/bin/bash
# usage: pfph.sh exe home -- faults between the phase probes probe_sl:ph0..ph5 (every thread)
exe=$1; home=$2
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
ev=""; for i in 0 1 2 3 4 5; do ev="$ev -e probe_sl:ph$i"; done
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:157 QT_QPA_PLATFORM=xcb taskset -c 6 perf record -q -o /tmp/sl/pfph.data -e minor-faults -c 1 $ev -- timeout 4 $exe > /dev/null 2>&1
perf script -i /tmp/sl/pfph.data -F event 2>/dev/null | awk '/minor-faults/ {n++; next} /probe_sl:ph/ {match($0,/ph[0-9]/); p=substr($0,RSTART,3); if (!(p in seen)) {seen[p]=1; printf "%s:%d ", p, n}} /probe_sl:ph4/ {exit} END{print ""}'
