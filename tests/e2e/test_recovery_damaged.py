"""A recovery file cut short by a crash comes back whole: the work typed before the crash is in
the "Recovered:" window, the note says that the file was damaged (a longer note than the one of a
file read whole), the damaged file is in the Trash untouched, and the recovery file that takes
its place holds the work at once, never less.  A recovered window comes back where it was left.
(A recovery file damaged inside: test_recovery_damaged_box.py.)"""
import glob
import os
import re

from qnharness import Editor, scenario, wait_for
from recovery_steps import ALERT, answer_note, holding, read_file, recovery_files

WORK = "abcdefghijklmnop+qrstuvwxyz"


def winloc(data):
    m = re.search(rb"\\WINLOC\((-?\d+),(-?\d+),", data)
    return (int(m.group(1)), int(m.group(2))) if m else None


def crash_with_work(ed, what):
    """Types the work, waits for its recovery file, moves the window by (+300, +200) and waits
    for the recovery file to name the new place; kills the editor; answers the file, the work
    and the window's place."""
    win = ed.start()
    ed.type_text(WORK)
    shape = ed.equation()
    path = wait_for(lambda: (holding(ed, shape) or [None])[0], f"the recovery file ({what})", 60)
    before = winloc(read_file(path))
    x, y = ed.geometry(win)[:2]
    ed.tool("xdotool", "windowmove", "--sync", str(win), str(x + 300), str(y + 200))
    place = ed.geometry(win)[:2]
    dx, dy = place[0] - x, place[1] - y
    ed.check(before and (dx, dy) != (0, 0), f"the window moved ({what}): {dx},{dy}")
    moved = (before[0] + dy, before[1] + dx)
    wait_for(lambda: winloc(read_file(path)) == moved, f"the recovery file to name the new place ({what})", 60)
    ed.crash()
    return path, shape, place


def restart(ed, what):
    """Starts after a crash, waits for the note and answers it; answers the note's size and the
    recovered window."""
    ed.start(title=r"Recovered|Untitled")
    alert = ed.wait_window(ALERT, timeout=60)
    size = ed.geometry(alert)[2:]
    # Drawn: mostly its light background.
    wait_for(lambda: ed.dark_pixels(alert, 0, 0, size[0], size[1]) < size[0] * size[1] // 2,
             f"the note to be drawn ({what})", 30)
    ed.screenshot(f"note-{what}.png")
    ed.focus(alert)
    return size, answer_note(ed)


@scenario
def run(ed: Editor):
    # A file read whole: the note of the recovered work, and the window at its place.
    path, shape, place = crash_with_work(ed, "whole")
    whole_note, win = restart(ed, "whole")
    ed.check_equal(ed.geometry(win)[:2], place, "the recovered window comes back where it was left")
    ed.check_equal(ed.equation(), shape, "the work comes back")
    ed.quit_discarding()

    # A file cut short by five bytes.
    path, shape, place = crash_with_work(ed, "cut")
    damaged = read_file(path)[:-5]
    with open(path, "wb") as f:
        f.write(damaged)
    cut_note, win = restart(ed, "cut")
    ed.check(cut_note[1] > whole_note[1],
             f"the note says more for the damaged file: {cut_note} against {whole_note}")
    ed.check(not ed.windows(ALERT), "no other alert")
    ed.check_equal(ed.equation(), shape, "the work of the cut file comes back whole")
    ed.check(ed.window_name(win).startswith("Recovered: Untitled"), f"recovered: {ed.window_name(win)!r}")
    # Never less: the recovery file in its place holds the work at once; the cut one is kept.
    ed.check(holding(ed, shape), "a recovery file holds the work at once")
    ed.check(not [p for p in recovery_files(ed) if read_file(p) == b""], "no empty recovery file")
    trashed = [p for p in glob.glob(os.path.join(ed.data, "Trash", "files", "*")) if read_file(p) == damaged]
    ed.check(trashed, "the damaged file is in the Trash as it was")
    ed.quit_discarding()
