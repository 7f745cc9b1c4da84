#!/bin/bash
# usage: mkprobe.sh exe name -- registers uprobe probe_sl:<name> at CEqApp::MakeRestOfStart of exe
exe=$1; name=$2; T=$(cat /tmp/sl/tracefs)
off=$(python3 - "$exe" <<'PY'
import sys,subprocess
exe=sys.argv[1]
v=[int(l.split()[0],16) for l in subprocess.run(['nm',exe],capture_output=True,text=True).stdout.splitlines() if l.endswith(' _ZN6CEqApp15MakeRestOfStartEv')][0]
for l in subprocess.run(['readelf','-lW',exe],capture_output=True,text=True).stdout.splitlines():
    p=l.split()
    if p and p[0]=='LOAD':
        o,a,s=int(p[1],16),int(p[2],16),int(p[5],16)
        if a<=v<a+s: print(hex(v-a+o))
PY
)
echo "-:probe_sl/$name" >> $T/uprobe_events 2>/dev/null
echo "p:probe_sl/$name $exe:$off" >> $T/uprobe_events && echo "probe_sl:$name at $off"
