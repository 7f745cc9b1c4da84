#!/bin/bash
# usage: cgpair.sh exe tag -- a first start (new home) and a next start (same home) under callgrind
here=$(dirname $(readlink -f $0)); exe=$1; tag=$2; out=${CG_OUT:-/tmp/sf}; h=$out/home.$tag
rm -rf $h
a=$($here/cg.sh $exe $h $tag-first | awk '/^totals/{print $2}')
b=$($here/cg.sh $exe $h $tag-next | awk '/^totals/{print $2}')
echo "$tag first $a next $b"
