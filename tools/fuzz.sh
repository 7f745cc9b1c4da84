#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of
# seconds (default 60) on its seed corpus.  Usage: tools/fuzz.sh [seconds] [target...]
# The application-side targets (document recovery) are built too.
# Extra libFuzzer flags (e.g. -max_len=65536) come from QN_FUZZ_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh test
./tools/deps.sh fuzz
secs=${1:-60}; shift || true
build=build/fuzz
# fontconfig keeps pointers the leak checker cannot follow (see fuzz/lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQN_BUILD_FUZZ=ON -DQN_BUILD_APP=ON -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${QN_JOBS:-3}"
if [ $# -gt 0 ]; then targets=("$@"); else
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
fi
failed=()
for t in "${targets[@]}"; do
  exe=$(find "$build/fuzz" -maxdepth 2 -type f -name "$t" | head -n1)
  if [ -z "$exe" ]; then echo "No fuzz target named $t"; failed+=("$t"); continue; fi
  area=$(basename "$(dirname "$exe")")
  corpus_src="fuzz/$area/corpus/${t#fuzz_}"
  work="$build/corpus/$t"; mkdir -p "$work"
  [ -d "$corpus_src" ] && cp -n "$corpus_src"/* "$work"/ 2>/dev/null || true
  echo "== $t for ${secs}s"
  if ! "$exe" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 ${QN_FUZZ_ARGS:-} -artifact_prefix="$build/findings-" "$work"; then
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs saved as $build/findings-*)"
  exit 1
fi
echo "No findings."
