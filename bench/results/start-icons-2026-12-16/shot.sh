#!/bin/bash
# usage: shot.sh binary-suffix home tag -- screen 4 s after a start, then the File and Edit menus
b=$1; home=$2; tag=$3
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
export DISPLAY=:73
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:73 QT_QPA_PLATFORM=xcb /work/wt/start3/build/release/main/quillnote$b > /dev/null 2>&1 &
p=$!
sleep 4
import -window root /tmp/s3/shot-$tag-screen.png
w=$(xdotool search --onlyvisible --name Untitled | head -1)
if [ -n "$w" ]; then
  xdotool windowactivate --sync $w 2>/dev/null; sleep 0.5
  xdotool key --window $w alt+f; sleep 1; import -window root /tmp/s3/shot-$tag-file.png
  xdotool key Escape; sleep 0.5
  xdotool key --window $w alt+e; sleep 1; import -window root /tmp/s3/shot-$tag-edit.png
  xdotool key Escape; sleep 0.5
fi
kill $p; wait $p
