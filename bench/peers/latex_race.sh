#!/usr/bin/env bash
# The LaTeX peer race in rounds: our LaTeX to MathML and to PNG against
# KaTeX, Temml and MathJax, every side pinned to the same core
# (QN_BENCH_CORE, default 2) and warmed up for QN_PEER_WARMUP_MS (8000 by
# default) before each figure, ROUNDS rounds (default 3) in which every
# binary of ours and then the peers run one after the other, so that a
# change of load touches them alike.  Prints the median of the rounds per
# corpus and side, and the ratios of those medians.
#   bench/peers/latex_race.sh [ROUNDS] [BINARY...]
# With no binary, the release build's bench_latex_peers (built first, as
# latex_peers.sh builds it); with two or more (e.g. the code before and
# after a change), each is timed in every round and the first runs the peers.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-3}
shift || true
binaries=("$@")
build=build/release
if [ ${#binaries[@]} -eq 0 ]; then
  ./tools/deps.sh test
  export CCACHE_BASEDIR="$PWD"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQN_BUILD_TESTS=OFF -DQN_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j "${QN_JOBS:-3}" --target bench_latex_peers qn_generated_fonts
  binaries=("$build/bench/peers/bench_latex_peers")
fi
export QN_DATA_DIR="${QN_DATA_DIR:-$PWD/$build/share/quillnote}"
export QN_PEER_WARMUP_MS="${QN_PEER_WARMUP_MS:-8000}"
core=${QN_BENCH_CORE:-2}
out=$(mktemp -d /tmp/qn_latex_race_XXXXXX)
for ((r = 1; r <= rounds; r++)); do
  for ((b = 0; b < ${#binaries[@]}; b++)); do
    taskset -c "$core" "${binaries[$b]}" --benchmark_min_time=0.5 --benchmark_format=json \
      --benchmark_filter='BM_LatexToMathML/|BM_LatexToPng/' >"$out/ours_${b}_$r.json"
  done
  taskset -c "$core" "${binaries[0]}" --benchmark_format=json --benchmark_filter='BM_Peers' >"$out/peers_$r.json"
  echo "round $r of $rounds done (load: $(cut -d' ' -f1-3 /proc/loadavg))" >&2
done
python3 - "$out" "${#binaries[@]}" "$rounds" "${binaries[@]}" <<'EOF'
import json, statistics, sys
out, count, rounds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
names = sys.argv[4:]
corpora = {0: "ours", 1: "KaTeX tests", 2: "SymPy (outside)"}
def load(path):
    with open(path) as f:
        return {b["name"]: b for b in json.load(f)["benchmarks"]}
ours = [[load(f"{out}/ours_{b}_{r}.json") for r in range(1, rounds + 1)] for b in range(count)]
peers = [load(f"{out}/peers_{r}.json") for r in range(1, rounds + 1)]
def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")
print(f"medians of {rounds} rounds, wall-clock (processor) µs per formula")
for c, corpus in corpora.items():
    katex = median([p.get(f"BM_Peers/{c}/iterations:10/manual_time", {}).get("katex_mathml_us") for p in peers])
    katex_cpu = median([p.get(f"BM_Peers/{c}/iterations:10/manual_time", {}).get("katex_mathml_cpu_us") for p in peers])
    svg = median([p.get(f"BM_Peers/{c}/iterations:10/manual_time", {}).get("mathjax_svg_us") for p in peers])
    temml = median([p.get(f"BM_Peers/{c}/iterations:10/manual_time", {}).get("temml_us") for p in peers])
    print(f"{corpus}: KaTeX {katex:.1f} ({katex_cpu:.1f}), Temml {temml:.1f}, MathJax SVG {svg:.0f}")
    for b in range(count):
        m = median([run[f"BM_LatexToMathML/{c}"]["us_per_formula"] for run in ours[b]])
        mc = median([run[f"BM_LatexToMathML/{c}"]["cpu_us_per_formula"] for run in ours[b]])
        p = median([run[f"BM_LatexToPng/{c}"]["us_per_formula"] for run in ours[b]])
        pc = median([run[f"BM_LatexToPng/{c}"]["cpu_us_per_formula"] for run in ours[b]])
        print(f"  {names[b]}: MathML {m:.1f} ({mc:.1f}) = {katex / m:.2f}x KaTeX ({katex_cpu / mc:.2f}x by processor time);"
              f" PNG {p:.1f} ({pc:.1f}) = {svg / p:.1f}x MathJax SVG")
EOF
echo "raw figures: $out" >&2
