"""What the recovery scenarios read of the AutoRecovery folder of the user data folder, and how they
answer the note of a start after a crash."""
import glob
import os

from qnharness import qnf_shape


def recovery_files(ed):
    """The editor's recovery files (their names end in .qnf)."""
    return glob.glob(os.path.join(ed.documents, "*", "AutoRecovery", "*.qnf"))


def read_file(path):
    """A file's bytes; none when it is gone (the editor replaces its recovery files as it goes)."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def holding(ed, shape):
    """The recovery files that hold an equation of this shape (qnf_shape)."""
    return [p for p in recovery_files(ed) if qnf_shape(read_file(p).decode("utf-8", "replace")) == shape]


# The title of the editor's alerts.
ALERT = r"^Quillnote Deskmate$"


def answer_note(ed):
    """Answers the note that has the keyboard; answers the recovered window, which then has it."""
    ed.key("Return")
    ed.wait_no_window(ALERT)
    win = ed.wait_window(r"^Recovered: ")
    ed.main_window = win
    ed.refocus()
    return win
