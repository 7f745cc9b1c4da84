#!/bin/bash
# compare.sh BEFORE_BUILD AFTER_BUILD OUT_DIR: the checks that the two builds
# write the same bytes.  For our corpus, KaTeX's tests and SymPy's: the
# import's QNF (latex_import_check, every formula under four settings) and
# the model's saved text (qnf_save_check).  Then our corpus is replaced for
# the run by the texts of hostile.py, and both the MathML of the editor's
# path and of the one call (bench_latex_peers --each 0 1 1|0) and the
# import's QNF are compared again.  time() is fixed (see pathprofile.sh).
set -u
b=$1; a=$2; out=$3
src=$(cd "$(dirname "$0")/../../.." && pwd)
ft=${FIXEDTIME_SO:-/tmp/fixedtime.so}
run() { LD_PRELOAD=$ft QN_DATA_DIR=$1/share/quillnote "${@:2}"; }
same() { cmp -s "$1" "$2" && echo "same bytes: $3 ($(wc -l < "$1") lines)" || echo "DIFFERENT: $3"; }
for d in "$b" "$a"; do
  n=$(basename "$d")
  run "$d" "$d"/bench/latexreader/latex_import_check > "$out/import-$n.txt" 2>&1
  run "$d" "$d"/bench/model/qnf_save_check > "$out/save-$n.txt" 2>&1
done
same "$out/import-$(basename "$b").txt" "$out/import-$(basename "$a").txt" "latex_import_check, the three corpora"
same "$out/save-$(basename "$b").txt" "$out/save-$(basename "$a").txt" "qnf_save_check"
corpus=$src/tests/data/latexreader/corpus.tex
cp "$corpus" "$out/corpus.saved"
python3 "$(dirname "$0")/hostile.py" "$corpus"
for d in "$b" "$a"; do
  n=$(basename "$d")
  run "$d" "$d"/bench/peers/bench_latex_peers --each 0 1 1 > "$out/hostile-editor-$n.txt" 2>&1
  run "$d" "$d"/bench/peers/bench_latex_peers --each 0 1 0 > "$out/hostile-call-$n.txt" 2>&1
  run "$d" "$d"/bench/latexreader/latex_import_check > "$out/hostile-import-$n.txt" 2>&1
done
cp "$out/corpus.saved" "$corpus" && rm "$out/corpus.saved"
for k in editor call import; do
  same "$out/hostile-$k-$(basename "$b").txt" "$out/hostile-$k-$(basename "$a").txt" "hostile texts, $k"
done
echo "hostile texts that failed on the editor's path: $(grep -c '^failed' "$out/hostile-editor-$(basename "$b").txt")"
