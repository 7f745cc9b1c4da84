import sys, re, statistics, glob, os
d=sys.argv[1]
for f in sorted(glob.glob(d+'/*.txt')):
    name=os.path.basename(f)[:-4]
    q={'fc':[], 'nc':[], 'fd':[], 'nd':[]}; m={'fc':[], 'nc':[]}
    for line in open(f):
        if not line.startswith('round'): continue
        nums=[float(x) for x in re.findall(r'\(\s*([\d.]+)\)', line)]
        # first: first, doc, drawn ; next: first, doc, drawn (cpu)
        tgt = q if 'quillnote' in line else m
        tgt['fc'].append(nums[2]); tgt['nc'].append(nums[5])
        if tgt is q: q['fd'].append(nums[1]); q['nd'].append(nums[4])
    med=lambda v: statistics.median(v) if v else float('nan')
    print('%-10s rounds %3d  drawn cpu first %6.1f next %6.1f | minimal %6.1f %6.1f | ratio %5.2fx %5.2fx | doc-map cpu %6.1f %6.1f' % (
        name, len(q['fc']), med(q['fc']), med(q['nc']), med(m['fc']), med(m['nc']), med(q['fc'])/med(m['fc']), med(q['nc'])/med(m['nc']), med(q['fd']), med(q['nd'])))
