"""Two editors on one home, each on its own display (a second login's session): the second start
leaves the first editor's live recovery file alone (no note, no "Recovered:" window, the file stays
where the first goes on writing it, nothing goes to the Trash), and a QNF file of another name in the
AutoRecovery folder is not taken for a recovery file.  Both editors crash: their locks go with them,
and the next start brings back the work of both, and still not the file of another name."""
import glob
import os

from qnharness import ALERT_TITLE, Editor, ScenarioFailure, qnf_shape, scenario, wait_for
from recovery_steps import holding, read_file

RECOVERED = r"^Recovered: "
DATA = "Quillnote User Data3"


def recovery_folder(ed):
    return os.path.join(ed.documents, DATA, "AutoRecovery")


def trashed(ed):
    return glob.glob(os.path.join(ed.data, "Trash", "files", "*"))


def equation_or_none(editor):
    try:
        return editor.equation(attempts=3)
    except ScenarioFailure:
        return None


@scenario
def run(ed: Editor):
    # The first editor, with work in its recovery file.
    ed.start()
    ed.type_text("abc")
    ed.check_equal(ed.equation(), "{abc}", "the first editor takes the typing")
    live = wait_for(lambda: (holding(ed, "{abc}") or [None])[0], "the first editor's recovery file", 60)
    # A document of the user's own, of another name, in the same folder.
    stray = os.path.join(recovery_folder(ed), "notes.qnf")
    with open(stray, "wb") as f:
        f.write(read_file(live).replace(b"\\C(abc)", b"\\C(notes)"))

    # A second editor on the same home, on a second display.
    second = ed.other_session()
    second.start()
    second.type_text("xyz")
    ed.check_equal(equation_or_none(second), "{xyz}", "the second editor's new window takes the typing")
    ed.check(not second.windows(ALERT_TITLE), "the second start shows no recovery note")
    ed.check(not second.windows(RECOVERED), "the second start opens no copy of the first editor's work")
    ed.check(os.path.exists(live), "the first editor's recovery file stays in the folder")
    ed.check_equal(trashed(ed), [], "nothing went to the Trash")
    ed.check(os.path.exists(stray) and b"\\C(notes)" in read_file(stray), "the file of another name is left as it was")
    second.screenshot("second-start.png")

    # The first editor goes on keeping its work in its file; the second has one of its own.
    ed.refocus()
    ed.type_text("d")
    ed.check_equal(ed.equation(), "{abcd}", "the first editor goes on")
    wait_for(lambda: qnf_shape(read_file(live).decode("utf-8", "replace")) == "{abcd}",
             "the first editor's change in its recovery file", 60)
    wait_for(lambda: holding(ed, "{xyz}"), "the second editor's recovery file", 60)

    # Both crash: nothing of theirs holds the files any more.
    ed.crash()
    second.crash()
    ed.start(title=r"Recovered|Untitled")
    back = {}
    notes = set()

    def all_back():
        # One note tells of the documents that came back, once both are open.  An alert may be
        # going as it is listed: only one that has the keyboard is answered.
        for win in ed.windows(ALERT_TITLE):
            notes.add(win)
            ed.tool("xdotool", "windowfocus", "--sync", str(win), check=False, timeout=10)
            if ed.focused() == win:
                ed.key("Return")
        for win in ed.windows(RECOVERED):
            back.setdefault(win, None)
        return len(back) >= 2 and notes and not ed.windows(ALERT_TITLE)
    wait_for(all_back, "the work of both editors to come back", 60)
    # A starved editor that has just brought back two windows may let the first keys of a copy go
    # by: they are pressed again while no copy came.
    for win in back:
        ed.main_window = win
        ed.refocus()
        back[win] = ed.equation(attempts=3)
    ed.check_equal(sorted(back.values()), ["{abcd}", "{xyz}"], "after the crash both editors' work comes back")
    ed.check(os.path.exists(stray) and b"\\C(notes)" in read_file(stray), "the file of another name is still not taken")
    ed.screenshot("recovered.png")
    ed.quit_discarding()
