"""A matrix row deleted next to a cell holding a pile: Format > Matrix Rows and Columns > Delete
Row puts the caret into the pile's first line, and what is typed there stays in the pile when
the document is saved and opened again."""
import re

from matrix_dialog import insert_matrix
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

# What is left once the lower row is deleted: one cell, a pile of "bx" over "c".
PILE_ROW = r"\R(0,1){\M(3,0){\B{\C(bx)}\B{\C(c)}}}"


@scenario
def run(ed: Editor):
    ed.start()
    insert_matrix(ed, 1, 2)                          # one column of two rows
    ed.type_text("b")                                # the upper cell: b, a new line, c
    ed.key("Return")
    ed.type_text("c")
    ed.key("Tab")                                    # the lower cell
    ed.type_text("a")                                # the caret stays there for the menu
    ed.menu("Format", "Matrix Rows and Columns", "Delete Row")
    ed.type_text("x")                                # the caret is in the pile's first line, after b
    edited = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    ed.check(PILE_ROW in edited and r"\C(a)" not in edited,
             f"the lower row is gone and x went into the pile's first line: {edited}")

    path = ed.save_as("pile-matrix.qnf")
    saved = qnf_content(ed.wait_file(path).decode("utf-8", errors="replace"))
    ed.check(PILE_ROW in saved, f"the saved matrix holds the pile: {saved}")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")

    ed.start(path, title=r"pile-matrix\.qnf")
    reopened = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.check_equal(reopened, saved, "the reopened matrix is the one saved")
    ed.check(re.search(r"\\T\(47,1,1", reopened) is not None, f"one row and one column: {reopened}")
