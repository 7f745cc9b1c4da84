#!/usr/bin/env python3
# Per row and build: the readings of all rounds (processor time, wall time,
# MB/s for the reads), their least and their median.
import glob, json, os, statistics, sys, collections
# The readings of the folder given (all runs' folders beside this file by default).
here = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
rows = collections.defaultdict(lambda: collections.defaultdict(list))
for path in sorted(glob.glob(os.path.join(here, '**', '*.json'), recursive=True)):
    build = 'base' if '-base-' in os.path.basename(path) else 'new'
    for b in json.load(open(path))['benchmarks']:
        if b.get('run_type') != 'iteration':
            continue
        rows[b['run_name']][build].append(b)
for name in sorted(rows):
    for build in ('base', 'new'):
        runs = rows[name][build]
        if not runs:
            continue
        cpu = [r['cpu_time'] for r in runs]
        wall = [r['real_time'] for r in runs]
        line = f"{name:45s} {build:4s} n={len(runs):2d} cpu min {min(cpu):8.3f} med {statistics.median(cpu):8.3f} {runs[0]['time_unit']}" \
               f"  wall med {statistics.median(wall):8.3f}"
        if 'bytes_per_second' in runs[0]:
            mbs = [r['bytes_per_second'] / 1e6 for r in runs]
            line += f"  MB/s {min(mbs):7.1f}-{max(mbs):7.1f} med {statistics.median(mbs):7.1f}"
        if 'bytes_per_node' in runs[0] and 'TreeMemory' in name:
            line += f"  bytes/node {runs[0]['bytes_per_node']:.1f}"
        print(line)
