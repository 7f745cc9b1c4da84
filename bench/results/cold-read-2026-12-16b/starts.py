#!/usr/bin/env python3
# starts.py FILE...: per build, the median processor ms of the starts whose nodes took large pages
# (under 400 faults) and of those that took small pages, and their counts.
import re, statistics, sys
for path in sys.argv[1:]:
    d = {}
    for line in open(path):
        m = re.match(r"(\w+) cpu ([\d.]+) wall ([\d.]+) faults (\d+)", line)
        if m:
            kind = "large" if int(m.group(4)) < 400 else "small"
            d.setdefault((m.group(1), kind), []).append(float(m.group(2)))
    print(path)
    for (b, kind), v in sorted(d.items()):
        print(f"  {b:7s} {kind} pages: {len(v):3d} starts, median {statistics.median(v):5.1f} ms "
              f"({827795 / statistics.median(v) / 1e3:4.0f} MB/s), least {min(v):5.1f}, greatest {max(v):5.1f}")
