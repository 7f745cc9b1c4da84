#!/bin/bash
# usage: mkprobes.sh exe prefix sym... -- registers uprobes probe_sl:<prefix>N at each mangled symbol
exe=$1; pre=$2; shift 2; T=$(cat /tmp/sl/tracefs); n=0
for sym in "$@"; do
off=$(python3 - "$exe" "$sym" <<'PY'
import sys,subprocess
exe,sym=sys.argv[1],sys.argv[2]
v=[int(l.split()[0],16) for l in subprocess.run(['nm',exe],capture_output=True,text=True).stdout.splitlines() if l.split()[-1]==sym][0]
for l in subprocess.run(['readelf','-lW',exe],capture_output=True,text=True).stdout.splitlines():
    p=l.split()
    if p and p[0]=='LOAD':
        o,a,s=int(p[1],16),int(p[2],16),int(p[5],16)
        if a<=v<a+s: print(hex(v-a+o))
PY
)
echo "-:probe_sl/$pre$n" >> $T/uprobe_events 2>/dev/null
echo "p:probe_sl/$pre$n $exe:$off" >> $T/uprobe_events && echo "probe_sl:$pre$n $sym $off"
n=$((n+1))
done
