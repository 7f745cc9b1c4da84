"""The matrix dialog as the scenarios answer it: Ctrl+T M (the matrix palette item that asks)
opens it, and its answer builds a matrix at the caret."""

MATRIX_DIALOG = r"^Matrix$"


def insert_matrix(ed, columns, rows):
    """Opens the matrix dialog with Ctrl+T M, types the column and row counts into their fields,
    confirms, and gives the keyboard back to the document once the dialog has closed."""
    ed.key("ctrl+t", "m")
    dlg = ed.wait_window(MATRIX_DIALOG)
    ed.focus(dlg)
    ed.click(dlg, 364 + 22, 16 + 12)                 # columns
    ed.key("ctrl+a")
    ed.type_text(str(columns))
    ed.click(dlg, 364 + 22, 50 + 12)                 # rows
    ed.key("ctrl+a")
    ed.type_text(str(rows))
    ed.key("Return")                                 # OK
    ed.wait_no_window(MATRIX_DIALOG)
    ed.refocus()
