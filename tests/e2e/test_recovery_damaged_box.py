"""A recovery file whose one box lost the bracket of its attributes ('[' made '}') comes back as
an empty window, and the note says so: only part came back, the typed letters are missing; the
damaged file is in the Trash as it was.  (A file cut short: test_recovery_damaged.py.)"""
import glob
import os

from qnharness import Editor, qnf_content, scenario, wait_for
from recovery_steps import ALERT, answer_note, holding, read_file


def restart_reading_note(ed, what):
    """Starts after a crash, waits for the note, reads its text through Copy (Ctrl+C) and answers
    it; answers the text and the recovered window."""
    ed.start(title=r"Recovered|Untitled")
    text = ed.alert_text(f"the note ({what})", title=ALERT, timeout=60)
    ed.screenshot(f"note-{what}.png")
    return text, answer_note(ed)


@scenario
def run(ed: Editor):
    # The editor's own recovery file of "crashwork", the '[' of its box's attributes made '}': the
    # box ends there and closes the equation before the letters.  The window comes back empty, and
    # the note says only part came back and what is missing, never that the work came back.
    ed.start()
    ed.type_text("crashwork")
    shape = ed.equation()
    path = wait_for(lambda: (holding(ed, shape) or [None])[0], "the recovery file (crashwork)", 60)
    ed.crash()
    whole = read_file(path)
    box = b"\\B[,,,,,,,,,1,]{\\C(crashwork)}"
    ed.check(box in whole, f"the recovery file holds the typed box: {qnf_content(whole.decode('latin-1'))!r}")
    damaged = whole.replace(box, b"\\B}" + box[3:])
    with open(path, "wb") as f:
        f.write(damaged)
    note, win = restart_reading_note(ed, "attributes")
    ed.check(note.startswith('Only part of "Untitled" came back'), f"the note's first words: {note!r}")
    ed.check('"Untitled" came back' not in note.replace('Only part of "Untitled" came back', ""),
             f"the note never says the work came back: {note!r}")
    ed.check("all 9 characters the file holds are missing" in note, f"the note says what is missing: {note!r}")
    ed.check("Everything the file holds came back" not in note, f"no false claim: {note!r}")
    ed.check("crashwork" not in ed.equation(), "the window is empty, as the note says")
    trashed = [p for p in glob.glob(os.path.join(ed.data, "Trash", "files", "*")) if read_file(p) == damaged]
    ed.check(trashed, "the damaged file is in the Trash as it was")
    ed.quit_discarding()
