"""Matrix rows and columns with the caret in a cell of several lines: each item of Format >
Matrix Rows and Columns inserts or deletes a row or a column next to that cell, and Undo brings
back the matrix and the caret in the cell's line, for the next item."""
import re

from matrix_dialog import insert_matrix
from qnharness import CLIPBOARD_QNF, Editor, qnf_content, scenario

PILE = r"\M(3,0){\B{\C(a)}\B{\C(b)}}"
# Menu item, rows and columns after it (the matrix starts as two by two).
STEPS = [
    ("Insert Row After", 3, 2),
    ("Insert Row Before", 3, 2),
    ("Insert Column After", 2, 3),
    ("Insert Column Before", 2, 3),
    ("Delete Row", 1, 2),
    ("Delete Column", 2, 1),
]


def shape(ed):
    """The matrix's rows and columns, and the equation's QNF content."""
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    m = re.search(r"\\T\(47,(\d+),(\d+)", content)
    return (int(m.group(1)), int(m.group(2))) if m else None, content


@scenario
def run(ed: Editor):
    ed.start()
    insert_matrix(ed, 2, 2)
    ed.type_text("a")                                # the first cell: a, a new line, b
    ed.key("Return")
    ed.type_text("b")
    for item, rows, columns in STEPS:
        ed.menu("Format", "Matrix Rows and Columns", item)
        got, content = shape(ed)
        ed.check_equal(got, (rows, columns), f"{item} from the pile's second line: {content}")
        ed.check(PILE in content or item.startswith("Delete"), f"{item} keeps the pile: {content}")
        ed.key("ctrl+z")                             # the matrix, and the caret after b, as they were
    ed.type_text("c")                                # the caret is back after b
    got, content = shape(ed)
    ed.check(r"\M(3,0){\B{\C(a)}\B{\C(bc)}}" in content, f"typing after the last Undo: {content}")
