import re,sys,statistics as st
def rows(p):
    inv=[];cur=None
    for l in open(p):
        if l.startswith('== '): cur={'h':l.split()[1:4],'q':[],'m':[]}; inv.append(cur); continue
        if l.startswith('round'):
            prog='q' if 'quillnote' in l[:30] else 'm'
            cur[prog].append([float(x) for x in re.findall(r'(-?\d+\.\d)', l[27:])])
    return inv
for f in sys.argv[1:]:
    for i,inv in enumerate(rows(f)):
        out=[]
        for half,label in ((0,'first'),(8,'next')):
            q=[st.median([r[half+k] for r in inv['q']]) for k in (6,7)]
            m=[st.median([r[half+k] for r in inv['m']]) for k in (6,7)]
            out.append(f"{label} complete {q[0]:.1f} ({q[1]:.1f}) / {m[0]:.1f} ({m[1]:.1f}) = {q[0]/m[0]:.2f}x ({q[1]/m[1]:.2f}x)")
        print(f, i+1, '; '.join(out))
