import re,sys,statistics as st
# Per run: each invocation's median "complete" processor time of the editor and of the minimal window;
# the paired differences (after less before) and the ratios, pooled over the invocations of both sides.
def inv(p):
    out=[];cur=None
    for l in open(p):
        if l.startswith('== '): cur={'q':[],'m':[]}; out.append(cur); continue
        if l.startswith('round'):
            prog='q' if 'quillnote' in l[:30] else 'm'
            cur[prog].append([float(x) for x in re.findall(r'(-?\d+\.\d)', l[27:])])
    return out
for run in sys.argv[1:]:
    b=inv(run+'/before.txt'); a=inv(run+'/after.txt')
    for half,label in ((0,'first start'),(8,'next start')):
        d=[st.median([r[half+7] for r in y['q']])-st.median([r[half+7] for r in x['q']]) for x,y in zip(b,a)]
        qb=st.median([r[half+7] for x in b for r in x['q']]); qa=st.median([r[half+7] for x in a for r in x['q']])
        mb=st.median([r[half+7] for x in b for r in x['m']]); ma=st.median([r[half+7] for x in a for r in x['m']])
        m=st.median([r[half+7] for x in a+b for r in x['m']])
        print(f"{run} {label}: complete, processor ms (medians of {len(b)*5} rounds a side): before {qb:.1f}, after {qa:.1f}; "
              f"paired by invocation {st.median(d):+.1f} ms; minimal window {mb:.1f} beside before, {ma:.1f} beside after, {m:.1f} both; "
              f"ratio to both sides' minimal {qb/m:.2f}x -> {qa/m:.2f}x (to each side's own {qb/mb:.2f}x -> {qa/ma:.2f}x)")
