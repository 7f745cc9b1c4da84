core=${1:-3}
out=/tmp/bench_ed
mkdir -p $out
filter='(typing_one_character|backspace_one_character|key_and_its_undo)_without_drawing/nodes:(1000|4000|10000)/shape:[4-8]$'
for r in 1 2; do
 for side in main new; do
  if [ $side = main ]; then wt=/work/wt/speed-main; else wt=/work/wt/speed; fi
  QN_DATA_DIR=$wt/build/release/share/quillnote taskset -c $core $wt/build/release/bench/editor/bench_editor --benchmark_filter="$filter" --benchmark_min_time=0.1 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json > $out/${side}_r$r.json 2> $out/${side}_r$r.err
  echo "$side r$r done $(date +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> $out/log
 done
done
