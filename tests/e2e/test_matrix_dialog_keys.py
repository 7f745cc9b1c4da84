"""The matrix dialog answered by keys alone: Ctrl+T M, the column count typed into the field that
has the keyboard, Tab to the row count, typed, Return: the matrix has the columns and rows typed."""
import re

from matrix_dialog import MATRIX_DIALOG
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

# Columns, rows: each typed over the field's whole text.
SIZES = [(2, 2), (3, 1)]


@scenario
def run(ed: Editor):
    ed.start()
    for columns, rows in SIZES:
        ed.key("ctrl+a", "Delete")
        ed.key("ctrl+t", "m")
        dlg = ed.wait_window(MATRIX_DIALOG)
        ed.focus(dlg)
        ed.type_text(str(columns))                   # the Columns field has the keyboard
        ed.key("Tab")                                # to the Rows field, its text selected
        ed.type_text(str(rows))
        ed.key("Return")
        ed.wait_no_window(MATRIX_DIALOG)
        ed.refocus()
        content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
        m = re.search(r"\\T\(47,(\d+),(\d+)", content)
        got = (int(m.group(2)), int(m.group(1))) if m else None
        ed.check_equal(got, (columns, rows), f"columns and rows typed by keys: {content}")
