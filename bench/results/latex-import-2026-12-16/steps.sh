#!/bin/bash
# The callgrind files are PREFIX.cC.pP.out (corpus C, P passes) with valgrind's own output in PREFIX.cC.pP.err.
# steps.sh PREFIX: the import's steps, instructions a formula, (11 passes - 1 pass)/10/formulas
pre=$1
n=(69 75 179)
names=("latexpeers::ToMathMLAsEditor(" "ConvertLatexToMathML(" "ImportFromLatex(" "CMlLatex::ReadLatex(" "CMlReaderFrame::BeginRead(" "CMlPreference::LoadPreference(" "CMlReaderFrame::SettlePhantomWhite(" "CMlTemplate::SetPhantomColor(" "CMlReaderFrame::OutputQnf(" "CMlTopEquation::AppendQnf(" "CMlLatex::~CMlLatex()")
for c in 0 1 2; do
  for p in 1 11; do callgrind_annotate --inclusive=yes --threshold=100 $pre.c$c.p$p.out 2>/dev/null > $pre.c$c.p$p.ann; done
  t1=$(grep -o 'refs: *[0-9,]*' $pre.c$c.p1.err | tr -dc 0-9); t11=$(grep -o 'refs: *[0-9,]*' $pre.c$c.p11.err | tr -dc 0-9)
  printf "corpus %d: whole run %.2fk\n" $c $(echo "($t11-$t1)/10/${n[$c]}/1000" | bc -l)
  for nm in "${names[@]}"; do
    a=$(grep -F "???:$nm" $pre.c$c.p1.ann | grep -v "'" | head -1 | awk '{print $1}' | tr -d ,)
    b=$(grep -F "???:$nm" $pre.c$c.p11.ann | grep -v "'" | head -1 | awk '{print $1}' | tr -d ,)
    [ -n "$b" ] && printf "  %-40s %8.2fk\n" "$nm" $(echo "(${b:-0}-${a:-0})/10/${n[$c]}/1000" | bc -l)
  done
done
