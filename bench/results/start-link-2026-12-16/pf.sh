#!/bin/bash
# usage: pf.sh exe probe-event home -- page faults of one start up to the probe (every thread)
exe=$1; probe=$2; home=$3
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
cd /tmp/sl
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:157 QT_QPA_PLATFORM=xcb taskset -c 6 perf record -q -d -o /tmp/sl/pf.data -e minor-faults -c 1 -e $probe -- timeout 4 $exe > /dev/null 2>&1
perf script -i /tmp/sl/pf.data -F event 2>/dev/null | awk -v p=${probe#*:} '$0 ~ p {print n; exit} /minor-faults/ {n++}'
