"""A LaTeX matrix of 33 rows pasted with Ctrl+V comes in whole: every row in its place, as a
matrix of 32 rows with the last row in a second matrix under it, both in one matrix, and one note
says so; a row of 40 columns alike.  Nothing of it is an empty box."""
import re

from qnharness import ALERT_TITLE, CLIPBOARD_QNF, Editor, qnf_content, scenario

NOTE = "A matrix holds at most 32 rows and 32 columns"


def read_alert(ed, what):
    """Waits for one alert, copies its text, answers it and gives the keyboard back to the
    document; answers the text."""
    text = ed.alert_text(what)
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    ed.refocus()
    return text


def content(ed):
    ed.copy_and_read(CLIPBOARD_QNF)
    got = qnf_content(ed.clipboard(CLIPBOARD_QNF).decode("latin-1"))
    ed.key("End")
    return got


def cells_in_order(got, marks):
    """Whether every mark stands in the content as a character run of its own, in order."""
    at = 0
    for mark in marks:
        found = re.compile(r"\\C(\[[^\]]*\])?\(" + mark + r"\)").search(got, at)
        if not found:
            return False
        at = found.end()
    return True


@scenario
def run(ed: Editor):
    ed.start()

    for what, rows, columns, pieces in (("33 rows", 33, 1, ("(47,2,1,", "(47,32,1,", "(47,1,1,")),
                                         ("a row of 40", 1, 40, ("(47,1,2,", "(47,1,32,", "(47,1,8,"))):
        marks = [str(100 + r * 50 + c) for r in range(rows) for c in range(columns)]
        latex = "\\begin{matrix}" + "\\\\".join(
            "&".join(str(100 + r * 50 + c) for c in range(columns)) for r in range(rows)) + "\\end{matrix}"
        ed.key("ctrl+a", "Delete")
        ed.offer_clipboard(latex.encode("utf-8"), "UTF8_STRING")
        ed.key("ctrl+v")
        note = read_alert(ed, f"a matrix of {what}")
        ed.check(NOTE in note, f"{what}: the note says the table was cut into pieces: {note!r}")
        got = content(ed)
        for piece in pieces:
            ed.check(piece in got, f"{what}: the pieces stand in one matrix ({piece}): {got[:300]!r}")
        # Column by column, then row by row: a row of 40 reads in order, so do 33 rows.
        ed.check(cells_in_order(got, marks), f"{what}: every cell came in, in its place: {got[:300]!r}")
        ed.check(not ed.windows(ALERT_TITLE), f"{what}: one note")

    # The document goes on taking keys.
    ed.key("ctrl+a", "Delete")
    ed.type_text("z")
    ed.check_equal(ed.equation(), "{z}", "typing goes on after the pastes")
    ed.key("ctrl+z", "ctrl+z")
    ed.screenshot("end.png")
