#!/bin/bash
# usage: cgsession.sh rounds exe... -- cgpair.sh over the executables in turn, `rounds` times
here=$(dirname $(readlink -f $0)); rounds=$1; shift
for r in $(seq 1 $rounds); do
  for e in "$@"; do $here/cgpair.sh $e $(basename $e | tr . -)-r$r; done
done
