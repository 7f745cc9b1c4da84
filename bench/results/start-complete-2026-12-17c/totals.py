import glob,os,re,subprocess,sys
# Instructions of one start under cg.sh: every dump summed ("all", as the rounds before counted them), and the
# same less the palettes' pop-up pictures that valgrind's slowed clock lets in before the main toolbar's last
# paint ("start": a real start draws them from 300 ms after the rest of the start, long after its last picture).
def popups(f):
    out=subprocess.run(['callgrind_annotate','--inclusive=yes','--threshold=100',f],capture_output=True,text=True).stdout
    best=0
    for line in out.splitlines():
        m=re.match(r'\s*([\d,]+)\s+\([^)]*\)\s+\?\?\?:QtPrivate::QFunctorSlotObject<qn_palette::\(anonymous namespace\)::buildRestLater',line)
        if m: best=max(best,int(m.group(1).replace(',','')))
    return best
for tag in sys.argv[1:]:
    fs=sorted(glob.glob(os.environ.get('CG_OUT','/tmp/start-cg')+f'/cg.{tag}.*'),key=lambda f:int(f.rsplit('.',1)[1]))
    tots=[int(re.search(r'^totals: (\d+)',open(f).read(),re.M).group(1)) for f in fs]
    p=sum(popups(f) for f in fs[-3:])
    print(f'{tag:16} dumps {len(fs):3}  all {sum(tots)/1e6:8.2f} M  pop-up pictures {p/1e6:6.2f} M  start {(sum(tots)-p)/1e6:8.2f} M')
