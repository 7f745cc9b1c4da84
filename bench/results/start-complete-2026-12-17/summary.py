import re,sys,statistics as st
def load(p):
    d={}
    for l in open(p):
        if not l.startswith('round'): continue
        prog='quillnote' if 'quillnote' in l[:30] else 'minimal'
        nums=[float(x) for x in re.findall(r'(-?\d+\.\d)', l[27:])]
        d.setdefault(prog,[]).append(nums)
    return d
for f in sys.argv[1:]:
    d=load(f)
    out=[]
    names=['first','first cpu','doc','doc cpu','drawn','drawn cpu','complete','complete cpu']
    for half,label in ((0,'first start'),(8,'next start')):
        q=[st.median([r[half+i] for r in d['quillnote']]) for i in range(8)]
        m=[st.median([r[half+i] for r in d['minimal']]) for i in range(8)]
        print(f"{f} {label}: drawn {q[4]:.1f} ({q[5]:.1f}) / {m[4]:.1f} ({m[5]:.1f}) = {q[4]/m[4]:.2f}x ({q[5]/m[5]:.2f}x); complete {q[6]:.1f} ({q[7]:.1f}) / {m[6]:.1f} ({m[7]:.1f}) = {q[6]/m[6]:.2f}x ({q[7]/m[7]:.2f}x)  n={len(d['quillnote'])}")
