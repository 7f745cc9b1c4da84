#!/usr/bin/env python3
# Instructions a call: the callgrind total over how often `caller` called `callee`.
#   callgrind-ir.py OUT CALLER CALLEE
import sys,re
path, caller, callee = sys.argv[1:4]
names = {}
total = None; calls = 0; fn = None; cfn = None
def name(tok):
    m = re.match(r'\((\d+)\)(?: (.*))?', tok)
    if m.group(2): names[m.group(1)] = m.group(2)
    return names.get(m.group(1), '')
for line in open(path):
    if line.startswith('fn='): fn = name(line[3:].strip())
    elif line.startswith('cfn='): cfn = name(line[4:].strip())
    elif line.startswith('calls='):
        if caller in fn and callee in cfn: calls += int(line[6:].split()[0])
    elif line.startswith('summary:') or line.startswith('totals:'):
        total = int(line.split()[1])
print(f"{total/calls:.0f} Ir/iter  ({total} / {calls})")
