#!/bin/bash
# usage: cg.sh exe home tag -- one start under callgrind, dumps at MakeRestOfStart
exe=$1; home=$2; tag=$3
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
cd /tmp/sl
rm -f /tmp/sl/cg.$tag.*
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:157 QT_QPA_PLATFORM=xcb timeout 120 taskset -c 6 valgrind --tool=callgrind --callgrind-out-file=/tmp/sl/cg.$tag.%p --dump-before='CEqApp::MakeRestOfStart()' --dump-instr=no $exe > /tmp/sl/log.$tag 2>&1 &
p=$!
for i in $(seq 1 240); do ls /tmp/sl/cg.$tag.*.1 >/dev/null 2>&1 && break; sleep 0.5; done
sleep 2; kill $p 2>/dev/null; wait $p 2>/dev/null
f=$(ls /tmp/sl/cg.$tag.*.1 | head -1)
grep -E "^summary|^totals" $f
