#!/usr/bin/env python3
# summarize.py FILE...: the least-greatest MB/s and the median of each benchmark per build (of the
# medians of repetitions where a run repeats, else of each run's figure).
import re, statistics, sys
for path in sys.argv[1:]:
    figures = {}
    build = None
    for line in open(path):
        m = re.match(r"== \S+ round \d+ (\w+)", line)
        if m:
            build = m.group(1)
            continue
        if not line.startswith("BM_"):
            continue
        name = line.split()[0]
        if re.search(r"_(mean|stddev|cv)$", name):
            continue
        name = re.sub(r"_median$", "", name)
        name = re.sub(r"/iterations:\d+|/manual_time", "", name)
        m = re.search(r"bytes_per_second=([\d.]+)([kMG])/s", line)
        if not m:
            continue
        scale = {"k": 1e-3, "M": 1.0, "G": 1e3}[m.group(2)]
        figures.setdefault((name, build), []).append(float(m.group(1)) * scale)
    print(path)
    for (name, b), v in sorted(figures.items()):
        print(f"  {name:34s} {b:7s} {min(v):5.0f}-{max(v):4.0f} MB/s  median {statistics.median(v):4.0f}  ({len(v)})")
