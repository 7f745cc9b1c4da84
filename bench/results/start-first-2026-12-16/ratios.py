# usage: ratios.py FOLDER RUN... -- for FOLDER/RUN-before.txt and FOLDER/RUN-after.txt (bench_start output): the medians over
# every round of the document window's first picture (wall and processor ms) for the editor's first and next
# start and the minimal window's, and the ratios the goal is stated in
import sys, re, statistics, os
pat = re.compile(r'drawn\s+([\d.]+) \(\s*([\d.]+)\).*drawn\s+([\d.]+) \(\s*([\d.]+)\)')
folder = sys.argv[1]
for d in sys.argv[2:]:
    for side in ('before', 'after'):
        f = os.path.join(folder, d + '-' + side + '.txt')
        if not os.path.exists(f): continue
        q = [[], [], [], []]; m = [[], [], [], []]
        for line in open(f):
            if not line.startswith('round'): continue
            g = pat.search(line)
            if not g: continue
            t = q if 'quillnote' in line else m
            for i in range(4): t[i].append(float(g.group(i + 1)))
        med = lambda v: statistics.median(v)
        print('%-28s %-6s rounds %3d | wall first %5.1f next %5.1f minimal %5.1f %5.1f -> %4.2fx %4.2fx | cpu first %5.1f next %5.1f minimal %5.1f %5.1f -> %4.2fx %4.2fx' % (
            os.path.basename(d.rstrip('/')), side, len(q[0]), med(q[0]), med(q[2]), med(m[0]), med(m[2]), med(q[0]) / med(m[0]), med(q[2]) / med(m[2]),
            med(q[1]), med(q[3]), med(m[1]), med(m[3]), med(q[1]) / med(m[1]), med(q[3]) / med(m[3])))
