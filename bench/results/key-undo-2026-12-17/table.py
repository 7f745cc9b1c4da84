#!/usr/bin/env python3
# Each row's least and median processor time (and least wall time) of every
# repetition of every round, the build before against this branch's.
#   table.py [FOLDER]   (the folder of the editor-*.json files; this one by default)
import json, glob, os, re, statistics, sys
here = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
rows = {}
for side in ('base', 'new'):
    for f in sorted(glob.glob(f'{here}/editor-{side}_r*.json')):
        for b in json.load(open(f))['benchmarks']:
            if b.get('run_type') != 'iteration': continue
            d = rows.setdefault(b['run_name'], {}).setdefault(side, {'cpu': [], 'real': []})
            d['cpu'].append(b['cpu_time']); d['real'].append(b['real_time'])
def key(name):
    m = re.search(r'nodes:(\d+)/shape:(\d+)', name)
    return (int(m.group(2)), int(m.group(1)))
print('| nodes | shape | before: least / median processor, least wall (µs) | after: least / median processor, least wall (µs) | goal ≤ 2 µs |')
print('|---|---|---|---|---|')
for name in sorted(rows, key=key):
    s, n = key(name)
    b, a = rows[name]['base'], rows[name]['new']
    f = lambda d: f"{min(d['cpu']):.2f} / {statistics.median(d['cpu']):.2f}, {min(d['real']):.2f}"
    print(f"| {n:,} | {s} | {f(b)} | {f(a)} | {'met' if min(a['cpu']) <= 2.0 else 'not met'} |")
