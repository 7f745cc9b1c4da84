#!/usr/bin/env bash
# Formats C++ sources with the house style in .clang-format.
#   tools/format.sh [--check] [files...]
# Without files it formats the C++ files changed against main (committed or
# not), so that a change is formatted without reformatting the whole tree.
# --check changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || ./tools/deps.sh format
check=""
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
  mapfile -t files < <( { git diff --name-only --diff-filter=ACMR "$base"; git ls-files --others --exclude-standard; } |
                        grep -E '\.(cpp|h)$' | sort -u)
fi
[ ${#files[@]} -gt 0 ] || exit 0
if [ -n "$check" ]; then
  clang-format --style=file --dry-run --Werror "${files[@]}"
else
  clang-format --style=file -i "${files[@]}"
fi
