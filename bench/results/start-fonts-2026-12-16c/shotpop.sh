#!/bin/bash
# usage: shotpop.sh exe home tag -- the main toolbar's four pop-ups opened one by one, 4 s after a start
# (its own Xvfb, SHOT_DISPLAY, default :172; pictures in SHOT_OUT, default /tmp/sf/shots)
exe=$1; home=$2; tag=$3; d=${SHOT_DISPLAY:-:172}; out=${SHOT_OUT:-/tmp/sf/shots}
mkdir -p $out $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
export DISPLAY=$d
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=$d QT_QPA_PLATFORM=xcb $exe > /dev/null 2>&1 &
p=$!
sleep 4
n=0
for x in 99 235 340 501; do
  n=$((n+1))
  xdotool mousemove $x 65 click 1; sleep 1
  import -window root $out/$tag-pop$n.png
  xdotool key Escape; sleep 0.5
done
xdotool mousemove 1270 1010; sleep 0.3
kill $p; wait $p 2>/dev/null
