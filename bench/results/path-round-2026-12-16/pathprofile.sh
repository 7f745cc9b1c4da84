#!/bin/bash
# pathprofile.sh BUILD_DIR OUT_PREFIX [corpora...]
# Callgrind instruction counts a formula on the editor's LaTeX -> MathML path, per step:
# (11 passes - 1 pass) / 10 / formulas, so every memo is warm. Corpora: 0 ours, 1 KaTeX's tests, 2 SymPy's.
# Also writes OUT_PREFIX.cC.mathml: the MathML of every formula (cmp two builds' files: the same bytes).
set -u
b=$1; pre=$2; shift 2; corpora=${*:-"0 1 2"}
bin=$b/bench/peers/bench_latex_peers
export QN_DATA_DIR=$b/share/quillnote
ft=${FIXEDTIME_SO:-/tmp/fixedtime.so}
[ -e $ft ] || gcc -shared -fPIC -O2 -o $ft "$(dirname "$0")"/../speed-path-2026-12-16/fixedtime.c
n=(69 75 179)
names=("latexpeers::ToMathMLAsEditor(" "qn::batch::ReadEquationText(" "ImportFromLatex(" "CMlLatex::ReadLatex" "CMlReaderFrame::OutputQnf" "CEqn::CEqn()" "CEqn::eq_load(std::basic_string_view" "CEqn::eq_load_style_copy()" "CEqn::SetContent(" "CEqn::~CEqn()" "CEqn::eq_save_all_text" "ExportToMathML(")
for c in $corpora; do
  for p in 1 11; do
    LD_PRELOAD=$ft valgrind --tool=callgrind --callgrind-out-file=$pre.c$c.p$p.out $bin --each $c $p 1 > $pre.c$c.p$p.txt 2> $pre.c$c.p$p.err
    callgrind_annotate --inclusive=yes --threshold=100 $pre.c$c.p$p.out 2>/dev/null > $pre.c$c.p$p.ann
  done
  cp $pre.c$c.p1.txt $pre.c$c.mathml
  t1=$(grep -o 'refs: *[0-9,]*' $pre.c$c.p1.err | tr -dc 0-9); t11=$(grep -o 'refs: *[0-9,]*' $pre.c$c.p11.err | tr -dc 0-9)
  printf "corpus %d: whole run %.1fk a formula\n" $c $(echo "($t11-$t1)/10/${n[$c]}/1000" | bc -l)
  for nm in "${names[@]}"; do
    a=$(grep -F "$nm" $pre.c$c.p1.ann | grep -v "'" | head -1 | awk '{print $1}' | tr -d ,)
    bb=$(grep -F "$nm" $pre.c$c.p11.ann | grep -v "'" | head -1 | awk '{print $1}' | tr -d ,)
    [ -n "$bb" ] && printf "  %-40s %8.1fk\n" "$nm" $(echo "(${bb:-0}-${a:-0})/10/${n[$c]}/1000" | bc -l)
  done
done
