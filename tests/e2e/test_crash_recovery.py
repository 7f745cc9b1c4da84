"""Crashes (kill -9) with unsaved work in two windows, then restarts: each window's work comes
back as a modified document under its own name ("Recovered: Untitled", "Recovered: Untitled 2"),
its recovery file naming its own window; a second crash before anything is saved brings the
same work back again; Save asks where, and a document saved or closed without saving is no
longer offered."""
import os
import re

from qnharness import Editor, qnf_shape, scenario, wait_for
from recovery_steps import holding, read_file

ALERT = r"^Quillnote Deskmate$"
RECOVERED = r"^Recovered: "
WORK = {"Untitled": "{abc}", "Untitled 2": "{xyz}"}


def info(text, key):
    m = re.search(r"\\" + key + r"\(([^)\r]*)\)", text)
    return m.group(1) if m else None


def wait_recovery_files(ed, what):
    """The recovery file of each window's work, once written (a few seconds after a change)."""
    def written():
        found = {name: holding(ed, shape) for name, shape in WORK.items()}
        return found if all(found.values()) else None
    return wait_for(written, f"recovery files holding abc and xyz ({what})", 60)


def restart_recovered(ed, run):
    """Starts the editor after a crash, reads and answers the one note that tells of the
    recovered documents and answers the recovered windows by their titles (without the modified
    mark)."""
    ed.start(title=r"Recovered|Untitled")
    # One note, once every recovered window is open, counts them and names each.
    note = ed.alert_text(f"the recovery note ({run})", ALERT, timeout=60)
    ed.check(note.startswith(f"{len(WORK)} documents came back"), f"{run}: the note counts the documents: {note!r}")
    for name in WORK:
        ed.check(f'"{name}" came back.' in note, f"{run}: the note names {name!r}: {note!r}")
    ed.screenshot(f"note-{run.replace(' ', '-')}.png")
    ed.key("Return")
    ed.wait_no_window(ALERT)
    titles = {}

    def all_back():
        for win in ed.windows(RECOVERED):
            titles[win] = ed.window_name(win)
        return len(titles) == len(WORK)
    wait_for(all_back, f"both documents recovered ({run})", 60)
    ed.check_equal(ed.windows(ALERT), [], f"{run}: the one note is all that is said")
    by_name = {}
    for win, title in titles.items():
        ed.check(re.search(r"\*( — |$)", title), f"{run}: the recovered window is marked modified: {title!r}")
        by_name[re.sub(r"^Recovered: |\*( — .*)?$", "", title)] = win
    ed.check_equal(sorted(by_name), sorted(WORK), f"{run}: each document comes back under its own name")
    for name, win in by_name.items():
        ed.main_window = win
        ed.refocus()
        ed.check_equal(ed.equation(), WORK.get(name), f"{run}: {name!r} holds its own work")
    return by_name


@scenario
def run(ed: Editor):
    first = ed.start()
    ed.type_text("abc")
    ed.key("ctrl+n")
    second = ed.wait_window(r"^Untitled 2")
    ed.main_window = second
    ed.refocus()
    ed.type_text("xyz")
    places = {"Untitled": ed.geometry(first), "Untitled 2": ed.geometry(second)}
    written = wait_recovery_files(ed, "before the first crash")
    # Each file names its own window and its place (the frame of the content below the
    # window's menu bar: the same offset from each window's own place).
    offsets = {}
    for name, paths in written.items():
        text = read_file(paths[0]).decode("utf-8", "replace")
        ed.check_equal(info(text, "TITLE"), name, f"the recovery file of {name!r} carries its own title")
        winloc = info(text, "WINLOC")
        top, left = (int(v) for v in (winloc or "0,0").split(",")[:2])
        x, y = places[name][:2]
        offsets[name] = (top - y, left - x)
    ed.check(len(set(offsets.values())) == 1 and places["Untitled"] != places["Untitled 2"],
             f"each recovery file carries its own window's place: {offsets} from {places}")
    ed.crash()

    restart_recovered(ed, "after the first crash")
    for path in sum(written.values(), []):
        ed.check(not os.path.exists(path), f"the old recovery file left the AutoRecovery folder: {path}")
    trash = os.path.join(ed.data, "Trash", "files")
    ed.check(os.path.isdir(trash) and len(os.listdir(trash)) >= 2, "the old recovery files went to the Trash")
    # The recovered work is in recovery files of its own at once, not only in the Trash.
    again = wait_recovery_files(ed, "the recovered documents' own")
    ed.crash()

    by_name = restart_recovered(ed, "after a second crash")
    for path in sum(again.values(), []):
        ed.check(not os.path.exists(path), f"the second recovery file left the AutoRecovery folder: {path}")

    # Save asks where and writes the work there; the window takes the file's name.
    ed.main_window = by_name["Untitled"]
    ed.refocus()
    path = ed.save_as("rescued.qnf")
    ed.check("AutoRecovery" not in path, f"Save wrote the chosen file: {path}")
    ed.check_equal(qnf_shape(ed.wait_file(path).decode()), "{abc}", "the saved file holds the work")
    ed.wait_window(r"^rescued\.qnf")
    # The other one is given up: closed without saving, its recovery file goes with it.
    ed.main_window = by_name["Untitled 2"]
    ed.refocus()
    ed.key("ctrl+w")
    alert = ed.wait_window(ALERT, timeout=15)
    ed.focus(alert)
    ed.key("alt+d")
    ed.wait_no_window(r"^Recovered: Untitled 2")
    wait_for(lambda: not holding(ed, "{xyz}"), "the given-up work to leave the AutoRecovery folder", 15)
    ed.main_window = ed.wait_window(r"^rescued\.qnf")
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "after saving, Quit asks nothing")
    ed.check(not holding(ed, "{abc}") and not holding(ed, "{xyz}"),
             "nothing saved or given up is offered again")
