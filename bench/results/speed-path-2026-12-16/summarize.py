#!/usr/bin/env python3
# Summarizes the paired-race outputs of this folder (race-<side>-r<N>.txt) as a
# Markdown table: per corpus and path, each run's median (least-greatest) of
# KaTeX's time over ours, wall clock and processor time, our microseconds a
# formula (wall), and the load average at the run's start.
# A folder given as the argument is summarized instead (first-cut/).
import glob, re, os, sys
here = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
rows = {}
runs = []
for path in sorted(glob.glob(os.path.join(here, "race-*-r*.txt"))):
    name = os.path.basename(path)[5:-4]  # before-r1
    text = open(path).read()
    load = re.search(r"start \S+ load (\S+)", text).group(1)
    runs.append((name, load))
    for line in text.splitlines():
        m = re.match(r"\| (ours|KaTeX tests|SymPy \(outside\)) \| (MathML(?:, editor's path)?) vs KaTeX \| (.*?) \| (.*?) \| (.*?) \| (.*?) \|", line)
        if m:
            rows.setdefault((m.group(1), m.group(2)), {})[name] = (m.group(3), m.group(4), m.group(5).split(" ")[0])
def order(n):
    side, r = n.split("-r")
    return (int(r), 0 if side == "before" else 1)
names = sorted({n for n, _ in runs}, key=order)
loads = dict(runs)
print("| corpus | path | " + " | ".join(f"{n} (load {loads[n]})" for n in names) + " |")
print("|---|---|" + "---|" * len(names))
for (corpus, path), cells in rows.items():
    label = "the editor's path" if "editor" in path else "one call"
    out = []
    for n in names:
        if n in cells:
            wall, cpu, us = cells[n]
            out.append(f"{wall}; {cpu} cpu; {us} µs")
        else:
            out.append("")
    print(f"| {corpus} | {label} | " + " | ".join(out) + " |")
