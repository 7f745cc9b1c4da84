#!/bin/bash
# usage: shotpop.sh binary-suffix home tag -- the main toolbar's four pop-ups opened one by one
b=$1; home=$2; tag=$3
mkdir -p $home/{.config,.local/share,.cache,run}; chmod 700 $home/run
export DISPLAY=:73
env -i PATH=$PATH HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run DISPLAY=:73 QT_QPA_PLATFORM=xcb /work/wt/start3/build/release/main/quillnote$b > /dev/null 2>&1 &
p=$!
sleep 4
n=0
for x in 99 235 340 501; do
  n=$((n+1))
  xdotool mousemove $x 65 click 1; sleep 1
  import -window root /tmp/s3/shot-$tag-pop$n.png
  xdotool key Escape; sleep 0.5
done
xdotool mousemove 1270 1010; sleep 0.3
kill $p; wait $p
