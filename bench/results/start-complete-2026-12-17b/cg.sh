#!/bin/bash
# usage: cg.sh exe home tag [secs]
exe=$1; h=$2; tag=$3; secs=${4:-25}; out=${CG_OUT:-/tmp/start-cg}
mkdir -p $out $h/{.config,.local/share,.cache,run}; chmod 700 $h/run
rm -f $out/cg.$tag.*
env -i PATH=$PATH HOME=$h XDG_CONFIG_HOME=$h/.config XDG_DATA_HOME=$h/.local/share XDG_CACHE_HOME=$h/.cache XDG_RUNTIME_DIR=$h/run DISPLAY=${DISPLAY_FOR_CG:-:317} QT_QPA_PLATFORM=xcb taskset -c 6 valgrind --tool=callgrind --callgrind-out-file=$out/cg.$tag --dump-before='CEqApp::MakeRestOfStart()' --dump-after='*PicturesAfterFirstPaint*' --dump-instr=no $exe > $out/log.$tag 2>&1 &
p=$!
sleep $secs; kill $p; wait $p 2>/dev/null
for f in $(ls $out/cg.$tag.* | sort -t. -k3 -n); do echo "$f $(grep -E '^totals' $f)"; done
