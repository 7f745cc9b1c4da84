#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the editor
# with the arguments given:  ./tools/run.sh [files...]
# (./tools/run.sh --build-only makes it and prints the executable's path)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./tools/deps.sh run

build=${QN_RUN_BUILD_DIR:-build/release}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQN_BUILD_APP=ON -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${QN_JOBS:-$(nproc)}" --target quillnote >&2
# --build-only: make the editor and say where it is (tools/screenshot.sh).
if [ "${1:-}" = --build-only ]; then
  echo "$root/$build/main/quillnote"
  exit 0
fi
# File arguments are taken relative to where the command was given.
args=()
for a in "$@"; do
  case "$a" in
    -*|/*) args+=("$a") ;;
    *) if [ -e "$OLDPWD/$a" ]; then args+=("$OLDPWD/$a"); else args+=("$a"); fi ;;
  esac
done
exec "$build/main/quillnote" "${args[@]+"${args[@]}"}"
