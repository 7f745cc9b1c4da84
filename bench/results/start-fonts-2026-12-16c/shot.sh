#!/bin/bash
# usage: shot.sh exe home tag -- the screen 4 s after a start, then with the File and Edit menus open
# (its own Xvfb, SHOT_DISPLAY, default :172; pictures in SHOT_OUT, default /tmp/sf/shots)
exe=$1; home=$2; tag=$3; d=${SHOT_DISPLAY:-:172}; out=${SHOT_OUT:-/tmp/sf/shots}
mkdir -p $out $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
export DISPLAY=$d
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=$d QT_QPA_PLATFORM=xcb $exe > /dev/null 2>&1 &
p=$!
sleep 4
import -window root $out/$tag-screen.png
w=$(xdotool search --onlyvisible --name Untitled | head -1)
if [ -n "$w" ]; then
  xdotool windowactivate --sync $w 2>/dev/null; sleep 0.5
  xdotool key --window $w alt+f; sleep 1; import -window root $out/$tag-file.png
  xdotool key Escape; sleep 0.5
  xdotool key --window $w alt+e; sleep 1; import -window root $out/$tag-edit.png
  xdotool key Escape; sleep 0.5
fi
kill $p; wait $p 2>/dev/null
