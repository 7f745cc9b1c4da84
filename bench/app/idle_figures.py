#!/usr/bin/env python3
"""Idle figures: the processor time and instructions an editor left open spends while nothing
changes.  The editor starts in a private home under its own Xvfb (the e2e harness) with the
windows a first start shows (document, main toolbar, macros, colours, nudge, size), a small
equation is typed, and after a settle time its processor time (utime + stime of all its threads,
/proc) and, where perf can count them, its instructions are taken over the idle time; with
--callgrind the editor runs under valgrind's callgrind, which counts the idle time's instructions
alone (instrumentation switched on and off around it) and keeps the profile in the output folder.  Several
editors (a build before and after a change, say) are measured in the same run, the rounds
alternating them.  Not a test: a program printing a table.

    python3 bench/app/idle_figures.py --exe build/release/main/quillnote [--exe other] \\
        [--seconds 20] [--rounds 3] [--callgrind]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from qnharness import Editor  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
# The windows a first start shows besides the document window.
FLOATING = (r"^Size\b", r"^Nudge\b", r"^Colors\b")


def processor_ms(pid):
    """The time the process's threads spent on a processor, in milliseconds: the scheduler's own
    nanosecond account (schedstat) where the kernel keeps it, else utime + stime, which are
    sampled at the clock tick and so say little of a process that runs a few hundred
    microseconds a second."""
    total_ns = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    total_ns += int(f.read().split()[0])
            except OSError:
                pass
        return total_ns / 1e6
    except OSError:
        pass
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / TICKS


def wake_ups(pid):
    """The context switches of the process's threads so far (each a wake-up or a preemption)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def idle_instructions(pid, seconds):
    """The instructions the process runs in `seconds` (perf stat), or None without perf."""
    if not shutil.which("perf"):
        return None
    with tempfile.NamedTemporaryFile("r", suffix=".perf") as out:
        p = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "-o", out.name, "-p", str(pid),
                            "sleep", str(seconds)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if p.returncode != 0:
            return None
        for line in out.read().splitlines():
            parts = line.split(",")
            if len(parts) > 2 and parts[2].startswith("instructions") and parts[0].isdigit():
                return int(parts[0])
    return None


def callgrind_instructions(ed, profile, seconds):
    """The instructions of `seconds` of idle under callgrind (instrumentation on, wait, off, dump)."""
    control = ["callgrind_control"]
    pid = str(ed.proc.pid)
    subprocess.run(control + ["-i", "on", pid], check=True, stdout=subprocess.DEVNULL)
    time.sleep(seconds)
    subprocess.run(control + ["-i", "off", pid], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(control + ["-d", pid], check=True, stdout=subprocess.DEVNULL)
    time.sleep(2)
    total = 0
    folder = os.path.dirname(profile)
    for name in os.listdir(folder):
        if name.startswith(os.path.basename(profile)):
            with open(os.path.join(folder, name)) as f:
                for line in f:
                    if line.startswith("summary:") or line.startswith("totals:"):
                        total = max(total, int(line.split()[1]))
    return total


def one(exe, out, seconds, settle, callgrind):
    ed = Editor(exe, out, None)
    ed.prepare()
    profile = os.path.join(os.path.abspath(out), "callgrind.out")
    if callgrind:
        os.makedirs(out, exist_ok=True)
        ed.launcher = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--callgrind-out-file=" + profile]
    try:
        ed.start(timeout=600)
        for title in FLOATING:
            ed.wait_window(title, timeout=60)
        ed.refocus()
        ed.type_text("x+y")
        # The typing reaches the window and the start's last pictures are drawn.
        time.sleep(settle)
        pid = ed.proc.pid
        t0, w0 = processor_ms(pid), wake_ups(pid)
        count = callgrind_instructions(ed, profile, seconds) if callgrind else idle_instructions(pid, seconds)
        if count is None:
            time.sleep(seconds)
        spent = processor_ms(pid) - t0
        return spent, count, (wake_ups(pid) - w0) / seconds
    finally:
        ed.cleanup()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", action="append", required=True, help="an editor to measure (repeatable)")
    ap.add_argument("--seconds", type=float, default=20.0, help="the idle time measured")
    ap.add_argument("--settle", type=float, default=3.0, help="the wait after typing before measuring")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--callgrind", action="store_true", help="count instructions under callgrind")
    ap.add_argument("--out", default="/tmp/qn-idle-figures")
    args = ap.parse_args()
    results = {exe: [] for exe in args.exe}
    print("%-6s %-48s %14s %16s %10s" % ("round", "editor", "processor_ms", "instructions", "wakes/s"), flush=True)
    for r in range(args.rounds):
        for n, exe in enumerate(args.exe):
            spent, count, wakes = one(exe, os.path.join(args.out, f"{r}-{n}"), args.seconds, args.settle,
                                      args.callgrind)
            results[exe].append((spent, count, wakes))
            print("%-6d %-48s %14.1f %16s %10.1f" % (r + 1, exe[-48:], spent, count if count is not None else "-",
                                                    wakes), flush=True)
    print("medians over %d rounds of %.0f s idle:" % (args.rounds, args.seconds))
    for exe, runs in results.items():
        counts = [c for _, c, _ in runs if c is not None]
        spent = statistics.median(s for s, _, _ in runs)
        print("  %-48s %8.1f ms (%.2f %% of a core) %16s %8.1f wake-ups/s" % (
            exe[-48:], spent, spent / args.seconds / 10, "%.1f M" % (statistics.median(counts) / 1e6) if counts else "-",
            statistics.median(w for _, _, w in runs)))


if __name__ == "__main__":
    main()
