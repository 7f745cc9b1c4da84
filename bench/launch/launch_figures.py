#!/usr/bin/env python3
"""Launch figures with planted clip folders: the time from starting the editor to its first
window, its peak resident memory (VmHWM) once the window is up, the time a quit takes and how
many clip files it wrote; each case is launched twice.  Each case runs in a private home under its own Xvfb (the e2e
harness).  Not a test: a program printing a table.

    build/release/bench/hostile/bench_hostile_growth --plant-clips /tmp/planted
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


def launch(ed, clips):
    """One start and quit: time to the first window, peak, quit time, clip files written by
    the quit, hidden temporaries left."""
    before = mtimes(clips)
    t0 = time.monotonic()
    ed.start(title=r"Untitled", timeout=600)
    first_window = time.monotonic() - t0
    # What the start-up built is in the peak once the window is up; a moment for the
    # idle work the window schedules.
    time.sleep(1.0)
    peak = peak_kb(ed.proc.pid)
    t1 = time.monotonic()
    ed.key("ctrl+q")
    ed.wait_exit(timeout=600)
    quit_s = time.monotonic() - t1
    after = mtimes(clips)
    rewritten = sum(1 for n, m in after.items() if before.get(n) != m)
    leftovers = sum(1 for n in after if n.startswith("."))
    return first_window, peak / 1024.0, quit_s, rewritten, leftovers


def one(exe, out, planted):
    """The first launch with the planted folder and a second one after it (the first quit
    writes the clips whose names the launch changed to end a clash)."""
    ed = Editor(exe, out, None)
    ed.prepare()
    clips = os.path.join(ed.documents, USER_DATA, "Clips", "Default")
    if planted:
        shutil.copytree(planted, clips)
    try:
        ed.start_x()
        return launch(ed, clips), launch(ed, clips)
    finally:
        ed.cleanup()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--planted", required=True, help="the folder bench_hostile_growth --plant-clips wrote")
    ap.add_argument("--out", default="/tmp/qn-launch-figures")
    args = ap.parse_args()
    cases = [("no clip folder", None), ("one 256 MiB clip bomb", "bomb"), ("16 clip bombs", "bombs16"),
             ("4096 clips named A", "one_name")]
    print("%-24s %6s %14s %10s %8s %10s %10s" % ("case", "launch", "first_window_s", "peak_MB", "quit_s",
                                                "rewritten", "leftovers"))
    for name, sub in cases:
        planted = os.path.join(args.planted, sub) if sub else None
        runs = one(args.exe, os.path.join(args.out, sub or "none"), planted)
        for n, (fw, peak, q, rw, lo) in enumerate(runs, 1):
            print("%-24s %6d %14.2f %10.1f %8.2f %10d %10d" % (name, n, fw, peak, q, rw, lo), flush=True)


if __name__ == "__main__":
    main()
