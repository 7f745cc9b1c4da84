#!/bin/bash
# cg.sh binary : instructions a formula of ConvertLatexToMathML (latexpeers::ToMathML) once warm,
# (6 passes - 1 pass) / (5 x formulas), for the three corpora; QN_DATA_DIR must name the build's data.
bin=$1
for c in 0 1 2; do
  n=$($bin --each $c 1 | grep -c '^ok$\|^failed$')
  for p in 1 6; do
    valgrind --tool=callgrind --callgrind-out-file=/tmp/cg_$p.out --toggle-collect='latexpeers::ToMathML*' $bin --each $c $p >/dev/null 2>&1
  done
  a=$(grep '^summary:' /tmp/cg_1.out | awk '{print $2}'); b=$(grep '^summary:' /tmp/cg_6.out | awk '{print $2}')
  echo "corpus $c: $n formulas, $(( (b-a) / (5*n) )) a formula"
done
