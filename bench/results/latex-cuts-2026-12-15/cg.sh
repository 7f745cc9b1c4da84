#!/bin/bash
# The binary is a release bench_latex_peers copied out of build/release; QN_DATA_DIR=build/release/share/quillnote.
# cg.sh binary tag : instructions a formula of ConvertLatexToMathML (latexpeers::ToMathML) once warm:
# (6 passes - 1 pass) / (5 x formulas)
bin=$1; tag=$2
for c in 0 1 2; do
  n=$(grep -c '^ok$\|^failed$' main_$c.txt)
  for p in 1 6; do
    valgrind --tool=callgrind --callgrind-out-file=/tmp/speed2/cg_${tag}_${c}_$p.out --toggle-collect='latexpeers::ToMathML*' $bin --each $c $p >/dev/null 2>/tmp/speed2/cg_${tag}_$c.err
  done
  a=$(grep '^summary:' /tmp/speed2/cg_${tag}_${c}_1.out | awk '{print $2}')
  b=$(grep '^summary:' /tmp/speed2/cg_${tag}_${c}_6.out | awk '{print $2}')
  echo "$tag corpus $c: $n formulas, $(( (b-a) / (n*5) )) a formula once warm (first pass $((a/n)))"
done
