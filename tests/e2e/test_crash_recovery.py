"""A crash (kill -9) with unsaved work, then a restart: the work comes back as an untitled,
modified document, and Save asks where (the recovery file itself goes to the Trash)."""
import glob
import re
import os

from qnharness import Editor, qnf_shape, scenario, wait_for

ALERT = r"^Quillnote Deskmate$"


def recovery_files(ed):
    return glob.glob(os.path.join(ed.documents, "*", "AutoRecovery", "*.qnf"))


def holds_work(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return qnf_shape(f.read()) == "{abc}"
    except OSError:
        return False


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("abc")
    # The editor writes its recovery file a few seconds after a change.
    saved = wait_for(lambda: [p for p in recovery_files(ed) if holds_work(p)], "a recovery file holding abc", 60)
    ed.crash()

    win = ed.start(title=r"Recovered|Untitled")
    alert = ed.wait_window(ALERT, timeout=15)  # the note that names the recovered document
    ed.focus(alert)
    ed.key("Return")
    ed.wait_no_window(ALERT)
    win = ed.wait_window(r"Recovered")
    ed.main_window = win
    ed.refocus()
    title = ed.window_name(win)
    ed.check(re.search(r"\*( — |$)", title), f"the recovered window is marked modified: {title!r}")
    ed.check_equal(ed.equation(), "{abc}", "the recovered window holds the unsaved work")
    ed.check(not os.path.exists(saved[0]), "the recovery file left the AutoRecovery folder")
    trash = os.path.join(ed.data, "Trash", "files")
    ed.check(os.path.isdir(trash) and os.listdir(trash), "the recovery file went to the Trash")

    # Save asks where, and writes the work there, not into the recovery folder.
    path = ed.save_as("rescued.qnf")
    ed.check("AutoRecovery" not in path, f"Save wrote the chosen file: {path}")
    ed.check_equal(qnf_shape(ed.wait_file(path).decode()), "{abc}", "the saved file holds the work")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "after saving, Quit asks nothing")
