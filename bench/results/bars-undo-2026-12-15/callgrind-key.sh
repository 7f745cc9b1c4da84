#!/usr/bin/env bash
# Instructions a key of one editor benchmark under callgrind: collection is on
# only inside the timed calls (the key and Undo; the key; Backspace), and the
# total is divided by how often the benchmark's loop made them.
#   callgrind-key.sh BINARY ku|ty|bs NODES SHAPE TAG   (ku: key and its undo; ty: typing; bs: Backspace)
set -euo pipefail
bin=$1 kind=$2 nodes=$3 shape=$4 tag=$5
here=$(dirname "$0")
out=${CG_OUT:-/tmp/cg}
mkdir -p "$out"
: "${QN_DATA_DIR:?share/quillnote of the release build}"
case $kind in
  ku) b=key_and_its_undo_without_drawing; tog=(--toggle-collect='CEqEdit::EChar(unsigned char)' --toggle-collect='CActionMgr::Undo()'); mk=('CActionMgr::Undo' 'CAction_Char::UnDo');;
  ty) b=typing_one_character_without_drawing; tog=(--toggle-collect='CEqEdit::EChar(unsigned char)'); mk=('CEqEdit::EChar' 'CAction_Char::Do');;
  bs) b=backspace_one_character_without_drawing; tog=(--toggle-collect='CEqEdit::EBackDelete()'); mk=('CEqEdit::EBackDelete' 'GetLastUndoAction');;
esac
file=$out/${tag}_${kind}_${nodes}_${shape}.out
valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no "${tog[@]}" "$bin" \
  --benchmark_filter="^$b/nodes:$nodes/shape:$shape\$" --benchmark_min_time=0.1 >/dev/null 2>&1
echo "$tag $kind $nodes $shape $(python3 "$here/callgrind-ir.py" "$file" "${mk[@]}")"
