#!/usr/bin/env python3
# The medians of processor time a key from run-editor.sh's outputs, as a Markdown table.
import json, re, sys, os
d = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
names = {"typing_one_character": "typing", "backspace_one_character": "Backspace", "key_and_its_undo": "key and undo"}
res = {}
rounds = sorted({int(m.group(1)) for f in os.listdir(d) for m in [re.match(r"editor-new_r(\d+)\.json$", f)] if m})
for side in ("main", "new"):
    for r in rounds:
        for b in json.load(open(f"{d}/editor-{side}_r{r}.json"))["benchmarks"]:
            if b.get("aggregate_name") != "median": continue
            m = re.match(r"(\w+)_without_drawing/nodes:(\d+)/shape:(\d+)", b["run_name"])
            res[(m.group(1), int(m.group(2)), int(m.group(3)), side, r)] = b["cpu_time"]
def f(v): return f"{v:.3g}"
rs = " / ".join(f"r{r}" for r in rounds)
print(f"| key | nodes | shape | main {rs} | this change {rs} |")
print("|---|---|---|---|---|")
for k in names:
    for s in range(4, 9):
        for n in (1000, 4000, 10000):
            if (k, n, s, "main", 1) not in res: continue
            a = " / ".join(f(res[(k, n, s, "main", r)]) for r in rounds)
            b = " / ".join(f(res[(k, n, s, "new", r)]) for r in rounds)
            print(f"| {names[k]} | {n:,} | {s} | {a} µs | {b} µs |")
