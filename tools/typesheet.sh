#!/usr/bin/env bash
# Sets the everyday formulas of tools/typesheet/formulas.txt with XeTeX and
# TeX Gyre Termes Math (12 pt at 300 dpi, the engine's 417 %), draws them with
# the engine, and puts both side by side in one sheet for looking at.
# Usage: tools/typesheet.sh [OUT.png] [FORMULAS.txt]
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh typesheet
out=${1:-build/typesheet/sheet.png}
mkdir -p "$(dirname "$out")"
formulas=${2:-tools/typesheet/formulas.txt}
build=${QN_TEST_BUILD_DIR:-build/test}
if [ ! -x "$build/tools/typesheet/qn_typesheet" ]; then
  cmake --build "$build" -j "${QN_JOBS:-4}" --target qn_typesheet qn_generated_fonts
fi
# The pictures of each formula (tex-N.png, ours-N.png, ours-N.qnf) stay beside the sheet.
work="$out.parts"
rm -rf "$work"
mkdir -p "$work"
n=0
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  n=$((n + 1))
  cat >"$work/f$n.tex" <<TEX
\documentclass[12pt,border=4pt]{standalone}
\usepackage{unicode-math}
\setmainfont{TeX Gyre Termes}
\setmathfont{TeX Gyre Termes Math}
\begin{document}
\$\displaystyle $line\$
\end{document}
TEX
  if (cd "$work" && xelatex -interaction=batchmode -halt-on-error "f$n.tex" >/dev/null 2>&1); then
    pdftoppm -r 300 -png -singlefile "$work/f$n.pdf" "$work/tex-$n"
  else
    echo "xelatex refused formula $n: $line" >&2
  fi
done <"$formulas"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$build/tools/typesheet/qn_typesheet" "$formulas" "$work" "$out"
echo "$out"
