#!/usr/bin/env python3
# The editor's path rows of the paired races in this folder (race-<side>-r<N>.txt) as a Markdown
# table: per corpus and run, KaTeX's time over ours, median of the pairs (least–greatest), by wall
# clock and by processor time, and our µs a formula (wall, processor).
import glob, os, re
here = os.path.dirname(os.path.abspath(__file__))
runs, rows = [], {}
for path in glob.glob(os.path.join(here, "race-*-r*.txt")):
    name = os.path.basename(path)[5:-4]
    text = open(path).read()
    runs.append((name, re.search(r"start (\S+) load (\S+)", text).groups()))
    for line in text.splitlines():
        m = re.match(r"\| (.*?) \| MathML, editor's path without the annotation vs KaTeX \| (.*?) \| (.*?) \| (.*?) \|", line)
        if m: rows.setdefault(m.group(1), {})[name] = f"{m.group(2)}; {m.group(3)} cpu; {m.group(4)} µs"
runs.sort(key=lambda r: (int(r[0].split("-r")[1]), r[0].startswith("after")))
print("| corpus | " + " | ".join(f"{n} ({t} UTC, load {l})" for n, (t, l) in runs) + " |")
print("|---|" + "---|" * len(runs))
for corpus, cells in rows.items():
    print(f"| {corpus} | " + " | ".join(cells.get(n, "") for n, _ in runs) + " |")
