#!/bin/bash
# count.sh BINARY TAG PATH (run from the worktree): instructions a formula per corpus,
# (11 passes − 1 pass) ÷ 10 ÷ formulas, of bench_latex_peers --each under callgrind.
bin=$1; tag=$2; path=$3
export QN_DATA_DIR=${QN_DATA_DIR:-$PWD/build/release/share/quillnote}
out=${QN_CG_DIR:-/tmp/cg}; mkdir -p "$out"
for c in 0 1 2; do
  for n in 1 11; do
    valgrind --tool=callgrind --callgrind-out-file=$out/$tag-c$c-p$path-n$n.out $bin --each $c $n $path > /dev/null 2>$out/$tag-c$c-p$path-n$n.log &
  done
  wait
done
for c in 0 1 2; do
  a=$(grep -o "Collected : [0-9]*" $out/$tag-c$c-p$path-n1.log | grep -o "[0-9]*$")
  b=$(grep -o "Collected : [0-9]*" $out/$tag-c$c-p$path-n11.log | grep -o "[0-9]*$")
  n=$($bin --each $c 1 $path | grep -c "^ok\|^failed")
  echo "$tag corpus $c path $path: $(( (b - a) / 10 / n )) instructions a formula ($n formulas)"
done
