#!/usr/bin/env python3
"""Launch figures with planted clip folders: the time from starting the editor to its first
window, its peak resident memory (VmHWM) once the window is up, the time a quit takes and how
many clip files it wrote.  Each case runs in a private home under its own Xvfb (the e2e
harness).  Not a test: a program printing a table.

    build/test/bench/hostile/bench_hostile_growth --plant-clips /tmp/planted
    python3 bench/launch/launch_figures.py --exe build/test/main/quillnote --planted /tmp/planted

Cases: no clip folder, one clip whose packed text would expand to 256 MiB, sixteen of them,
and 4096 small clips all named "A"."""
import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from qnharness import Editor  # noqa: E402

USER_DATA = "Quillnote User Data3"


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def mtimes(folder):
    if not os.path.isdir(folder):
        return {}
    return {n: os.lstat(os.path.join(folder, n)).st_mtime_ns for n in os.listdir(folder)}


def one(exe, out, planted):
    ed = Editor(exe, out, None)
    ed.prepare()
    clips = os.path.join(ed.documents, USER_DATA, "Clips", "Default")
    if planted:
        shutil.copytree(planted, clips)
    before = mtimes(clips)
    try:
        ed.start_x()
        t0 = time.monotonic()
        ed.start(title=r"Untitled", timeout=600)
        first_window = time.monotonic() - t0
        # What the start-up built is in the peak once the window is up; a moment for the
        # idle work the window schedules (the macro window's pictures are drawn when shown).
        time.sleep(1.0)
        peak = peak_kb(ed.proc.pid)
        t1 = time.monotonic()
        ed.key("ctrl+q")
        ed.wait_exit(timeout=600)
        quit_s = time.monotonic() - t1
        after = mtimes(clips)
        rewritten = sum(1 for n, m in after.items() if before.get(n) != m)
        leftovers = sum(1 for n in after if n.startswith("."))
    finally:
        ed.cleanup()
    return first_window, peak / 1024.0, quit_s, rewritten, leftovers


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--planted", required=True, help="the folder bench_hostile_growth --plant-clips wrote")
    ap.add_argument("--out", default="/tmp/qn-launch-figures")
    args = ap.parse_args()
    cases = [("no clip folder", None), ("one 256 MiB clip bomb", "bomb"), ("16 clip bombs", "bombs16"),
             ("4096 clips named A", "one_name")]
    print("%-24s %14s %10s %8s %10s %10s" % ("case", "first_window_s", "peak_MB", "quit_s", "rewritten", "leftovers"))
    for name, sub in cases:
        planted = os.path.join(args.planted, sub) if sub else None
        fw, peak, q, rw, lo = one(args.exe, os.path.join(args.out, sub or "none"), planted)
        print("%-24s %14.2f %10.1f %8.2f %10d %10d" % (name, fw, peak, q, rw, lo), flush=True)


if __name__ == "__main__":
    main()
