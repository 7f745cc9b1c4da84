#!/bin/bash
# usage: cg.sh binary-suffix home-dir  -- one start under callgrind, dumps at MakeRestOfStart
b=$1; home=$2
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
cd /tmp/st-cg
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:57 QT_QPA_PLATFORM=xcb timeout 90 taskset -c 6 valgrind --tool=callgrind --callgrind-out-file=/tmp/st-cg/cg.$b.%p --dump-before='CEqApp::MakeRestOfStart()' --dump-instr=no /work/wt/starttime/build/release/main/quillnote.$b > /tmp/st-cg/log.$b 2>&1 &
p=$!
for i in $(seq 1 150); do ls /tmp/st-cg/cg.$b.*.1 >/dev/null 2>&1 && break; sleep 0.5; done
sleep 1; kill $p 2>/dev/null; wait $p 2>/dev/null
