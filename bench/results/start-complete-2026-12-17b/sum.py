import sys,subprocess,re,collections
# usage: sum.py [--exclusive] file...
incl = '--exclusive' not in sys.argv
files=[f for f in sys.argv[1:] if not f.startswith('--')]
tot=collections.Counter(); T=0
for f in files:
    out=subprocess.run(['callgrind_annotate','--inclusive='+('yes' if incl else 'no'),'--threshold=100',f],capture_output=True,text=True).stdout
    for line in out.splitlines():
        m=re.match(r'\s*([\d,]+)\s+(\([^)]*\))?\s*(.*)',line)
        if not m or not m.group(2): continue
        n=int(m.group(1).replace(',',''))
        name=m.group(3)
        if 'PROGRAM TOTALS' in name: T+=n; continue
        tot[name]+=n
print('total',T)
for name,n in tot.most_common(int(sys.argv[-1]) if sys.argv[-1].isdigit() else 80):
    print(f'{n:>12,} {name[:220]}')
