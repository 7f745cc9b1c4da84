#!/bin/bash
# usage: cg.sh binary-suffix home-dir tag -- one start under callgrind, dumps at MakeRestOfStart
b=$1; home=$2; tag=$3
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
cd /tmp/s3
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:73 QT_QPA_PLATFORM=xcb timeout 120 taskset -c 6 valgrind --tool=callgrind --callgrind-out-file=/tmp/s3/cg.$tag.%p --dump-before='CEqApp::MakeRestOfStart()' --dump-instr=no /work/wt/start3/build/release/main/quillnote$b > /tmp/s3/log.$tag 2>&1 &
p=$!
for i in $(seq 1 200); do ls /tmp/s3/cg.$tag.*.1 >/dev/null 2>&1 && break; sleep 0.5; done
sleep 2; kill $p 2>/dev/null; wait $p 2>/dev/null
