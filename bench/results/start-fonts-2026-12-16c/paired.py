import sys, re, statistics
def parse(f):
    inv=[]; cur=None
    for line in open(f):
        if line.startswith('== '):
            cur={'fc':[],'nc':[],'mf':[],'mn':[], 'load':line.split('load')[1].split()[0]}; inv.append(cur); continue
        m=re.match(r'round \d+\s+quillnote\s+first start.*drawn\s+[\d.]+ \(\s*([\d.]+)\).*next start.*drawn\s+[\d.]+ \(\s*([\d.]+)\)',line)
        if m and cur is not None: cur['fc'].append(float(m.group(1))); cur['nc'].append(float(m.group(2)))
        m=re.match(r'round \d+\s+minimal Qt window\s+first start.*drawn\s+[\d.]+ \(\s*([\d.]+)\).*next start.*drawn\s+[\d.]+ \(\s*([\d.]+)\)',line)
        if m and cur is not None: cur['mf'].append(float(m.group(1))); cur['mn'].append(float(m.group(2)))
    return inv
d=sys.argv[1]
a=parse(d+'/after.txt'); b=parse(d+'/before.txt')
df=[statistics.median(x['fc'])-statistics.median(y['fc']) for x,y in zip(a,b) if x['fc'] and y['fc']]
dn=[statistics.median(x['nc'])-statistics.median(y['nc']) for x,y in zip(a,b) if x['nc'] and y['nc']]
print('paired median difference after-before, first %.1f next %.1f ms (%d invocations); loads %s' % (statistics.median(df), statistics.median(dn), len(df), ' '.join(x['load'] for x in b)))
