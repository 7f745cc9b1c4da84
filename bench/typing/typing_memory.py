#!/usr/bin/env python3
"""Resident memory per key typed in the real window: the editor in a private home under its own
Xvfb (the e2e harness) is typed into through X key presses, in rounds of keys each ended by
Ctrl+A Delete, and its resident memory (VmRSS) is read once it is idle after each round.  Not a
test: a program printing a table and, at the end, the bytes per key from the first round to the
last (what the first round builds once, the fonts and pictures of the window, is left out).

    python3 bench/typing/typing_memory.py --exe build/release/main/quillnote [--rounds 10] [--keys 2000]

The keys of a round are "ab+c" repeated: letters and a symbol, as typing makes them."""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from qnharness import Editor  # noqa: E402


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(pid, quiet=0.5, timeout=600.0):
    """Waits until the editor has used no processor time for `quiet` seconds: the keys it was
    sent are handled and the window is drawn."""
    end = time.monotonic() + timeout
    last, since = cpu_ticks(pid), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)
        now = cpu_ticks(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
    raise RuntimeError("the editor did not become idle")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True, help="the quillnote executable")
    ap.add_argument("--out", default="/tmp/qn-typing-memory", help="the run's private folder")
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--keys", type=int, default=2000, help="keys per round (a multiple of 4)")
    args = ap.parse_args()
    ed = Editor(args.exe, args.out, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ed.prepare()
    text = "ab+c" * (args.keys // 4)
    rss = []
    try:
        ed.start(timeout=600)
        pid = ed.proc.pid
        print("%6s %8s %10s" % ("round", "keys", "rss_KB"), flush=True)
        for r in range(args.rounds):
            subprocess.run(["xdotool", "type", "--delay", "1", "--", text], env=ed.env(), check=True)
            ed.key("ctrl+a", "Delete")
            wait_idle(pid)
            rss.append(status_kb(pid, "VmRSS"))
            print("%6d %8d %10d" % (r, (r + 1) * len(text), rss[-1]), flush=True)
    finally:
        ed.cleanup()
    if len(rss) >= 2:
        keys = (len(rss) - 1) * len(text)
        print("bytes per key after the first round: %.0f" % ((rss[-1] - rss[0]) * 1024.0 / keys))


if __name__ == "__main__":
    main()
