#!/bin/bash
# usage: pf.sh binary-suffix probe home -- page faults of one start up to CEqApp::MakeRestOfStart
b=$1; probe=$2; home=$3
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
cd /tmp/s3
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:73 QT_QPA_PLATFORM=xcb taskset -c 6 perf record -q -o /tmp/s3/pf.$probe.data -e minor-faults -c 1 -e probe_quillnote:$probe -- timeout 4 /work/wt/start3/build/release/main/quillnote$b > /dev/null 2>&1
perf script -i /tmp/s3/pf.$probe.data -F event 2>/dev/null | awk -v p=$probe '$0 ~ p {print n; exit} /minor-faults/ {n++}'
