import subprocess,sys,collections,re
files=sys.argv[2:]; probe=sys.argv[1]
tot=collections.Counter(); n=0; ks=collections.Counter()
for f in files:
    out=subprocess.run(['perf','script','-i',f,'-F','event,time,dso,sym,ip'],capture_output=True,text=True).stdout
    for l in out.splitlines():
        if probe!='-' and probe in l: break
        if 'cpu-clock' not in l: continue
        m=re.search(r'\(([^)]*)\)\s*$',l)
        d=m.group(1).split('/')[-1] if m else '?'
        tot[d]+=1; n+=1
        if 'kernel' in d:
            s=l.split()[-2] if len(l.split())>2 else '?'
            ks[s]+=1
print('samples/start %.1f (%.2f ms at 20 kHz)'%(n/len(files), n/len(files)/20))
for d,c in tot.most_common(22): print('%7.1f %s'%(c/len(files),d))
print('-- kernel symbols')
for d,c in ks.most_common(25): print('%7.1f %s'%(c/len(files),d))
