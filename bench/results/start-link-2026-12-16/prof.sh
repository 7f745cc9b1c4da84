#!/bin/bash
# usage: prof.sh exe probe home n out -- cpu-clock samples of n starts up to the probe (every thread), appended into out.N.data
exe=$1; probe=$2; home=$3; n=$4; out=$5
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
for i in $(seq 1 $n); do
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:157 QT_QPA_PLATFORM=xcb taskset -c 6 perf record -q -o $out.$i.data -e cpu-clock -F 20000 -e $probe -- timeout 2 $exe > /dev/null 2>&1
done
