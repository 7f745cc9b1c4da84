#!/bin/bash
# usage: cgpair.sh exe tag -- first start (new home) and next start under callgrind; prints both totals
exe=$1; tag=$2; h=/tmp/sl/home.$tag
rm -rf $h
a=$(/tmp/sl/cg.sh $exe $h $tag-first | awk '/^totals/{print $2}')
b=$(/tmp/sl/cg.sh $exe $h $tag-next | awk '/^totals/{print $2}')
echo "$tag first $a next $b"
