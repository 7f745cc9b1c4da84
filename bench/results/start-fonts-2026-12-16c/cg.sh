#!/bin/bash
# usage: cg.sh exe home tag -- one start under callgrind, dumped at the entry of CEqApp::MakeRestOfStart
# (the turn of the event loop after the first document window's first paint); prints the totals line
exe=$1; home=$2; tag=$3; out=${CG_OUT:-/tmp/sf}; display=${CG_DISPLAY:-:171}
mkdir -p $out $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
cd $out
rm -f $out/cg.$tag.*
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=$display QT_QPA_PLATFORM=xcb timeout 120 taskset -c 6 valgrind --tool=callgrind --callgrind-out-file=$out/cg.$tag.%p --dump-before='CEqApp::MakeRestOfStart()' --dump-instr=no $exe > $out/log.$tag 2>&1 &
p=$!
for i in $(seq 1 240); do ls $out/cg.$tag.*.1 >/dev/null 2>&1 && break; sleep 0.5; done
sleep 2; kill $p 2>/dev/null; wait $p 2>/dev/null
f=$(ls $out/cg.$tag.*.1 | head -1)
grep -E "^totals" $f
