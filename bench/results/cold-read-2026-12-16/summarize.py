#!/usr/bin/env python3
"""summarize.py FILE...: per build and benchmark, the figures (MB/s) of the six rounds (the median of
the repetitions; the mean of three starts after a pause), their range, and the slowest single start."""
import re, sys, collections
med = collections.defaultdict(list); slow = collections.defaultdict(list)
for path in sys.argv[1:]:
    build = None
    for line in open(path):
        m = re.match(r"== (\S+) round (\d) (\S+)", line)
        if m: build = m.group(3); continue
        m = re.match(r"BM_QnfReadCold/(\d+)/iterations:5/manual_time_median\s.*bytes_per_second=([\d.]+)([kMG])/s", line)
        if m and build:
            scale = {"k": 1e-3, "M": 1, "G": 1e3}[m.group(3)]
            med[(build, m.group(1))].append(float(m.group(2)) * scale)
        m = re.match(r"BM_QnfReadColdAfterPause/(\d+)/iterations:3/manual_time\s.*bytes_per_second=([\d.]+)([kMG])/s", line)
        if m and build:
            scale = {"k": 1e-3, "M": 1, "G": 1e3}[m.group(3)]
            med[(build, "12 after pause")].append(float(m.group(2)) * scale)
            s = re.search(r"slowest_start_ms=([\d.]+)", line)
            if s: slow[(build, "12 after pause")].append(float(s.group(1)))
            continue
        m = re.match(r"BM_QnfReadCold/(\d+)/iterations:5/manual_time\s.*slowest_start_ms=([\d.]+)", line)
        if m and build:
            slow[(build, m.group(1))].append(float(m.group(2)))
for key in sorted(med):
    v = med[key]
    s = slow.get(key, [])
    print(f"{key[0]:6} /{key[1]}: medians {' '.join(f'{x:.0f}' for x in v)} MB/s; range {min(v):.0f}-{max(v):.0f}"
          + (f"; slowest start {max(s):.1f} ms" if s else ""))
