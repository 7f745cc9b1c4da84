"""A colour made with Window > Colors > New Color… and chosen from the same menu colours the
selection, and the saved QNF carries it; Ctrl+T M (the matrix palette item that asks) opens the
matrix dialog, its answer of 2 columns and 3 rows builds the matrix, and the saved QNF holds it;
at a first start the floating windows cover neither each other nor the document window."""
import re

from matrix_dialog import insert_matrix
from qnharness import Editor, scenario, wait_for

COLOUR_DIALOG = r"^Color$"
FLOATING = (r"^Macros$", r"^Colors$", r"^Nudge$", r"^Size$")
# A new document has one colour, Normal Text; the colour menu lists after its
# own items (New Color…, Show/Hide Colors, a line) the document's colours:
# from New Color…, three Down presses reach the second colour.
DOWNS_TO_SECOND_COLOUR = 3


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def open_colour_menu(ed):
    """Opens Window > Colors; the menu's first item is the active one."""
    ed.refocus()
    before = ed.popups()
    ed.menu("Window", "Colors")
    wait_for(lambda: len(ed.popups() - before) >= 2, "the colour menu to open", 10)
    return before


@scenario
def run(ed: Editor):
    win = ed.start()

    # First start: the floating windows stand apart, and apart from the document window.
    floating = [ed.geometry(ed.wait_window(t)) for t in FLOATING]
    document = ed.geometry(win)
    for i, a in enumerate(floating):
        ed.check(not overlap(a, document), f"{FLOATING[i]} does not cover the document window: {a} {document}")
        for j in range(i):
            ed.check(not overlap(a, floating[j]), f"{FLOATING[i]} and {FLOATING[j]} do not overlap")

    # ---- a new colour from the colour menu, applied through its item ----
    ed.refocus()
    ed.type_text("x")
    ed.menu("Window", "Colors", "New Color…")
    dlg = ed.wait_window(COLOUR_DIALOG)
    ed.focus(dlg)
    ed.click(dlg, 70 + 100, 10 + 12)                 # the name field
    ed.type_text("Sky")
    ed.click(dlg, 90 + 30, 142 + 12)                 # blue
    ed.key("ctrl+a")
    ed.type_text("200")
    ed.key("Return")                                 # OK
    ed.wait_no_window(COLOUR_DIALOG)
    ed.refocus()
    ed.key("ctrl+a")
    before = open_colour_menu(ed)
    ed.key(*(["Down"] * DOWNS_TO_SECOND_COLOUR), "Return")
    wait_for(lambda: len(ed.popups() - before) == 0, "the colour menu to close", 10)
    ed.refocus()
    ed.key("End")

    # ---- the matrix palette item that asks: Ctrl+T M ----
    insert_matrix(ed, 2, 3)
    ed.type_text("a")                                # into the first cell

    path = ed.save_as("colour-matrix.qnf")
    saved = ed.wait_file(path).decode("utf-8", errors="replace")
    ed.check("Sky" in saved, "the saved QNF defines the colour made and chosen from the menu")
    ed.check(re.search(r"\\C\[[^\]]*\]\(x\)", saved) is not None, "x carries the colour")
    # The matrix template's header: 3 rows, 2 columns (its cells are written a column at a time).
    matrix = re.search(r"\\T\(47,(\d+),(\d+)", saved)
    ed.check_equal(matrix.groups() if matrix else None, ("3", "2"),
                   "the matrix dialog's answer built a matrix of 3 rows and 2 columns")
    if "Sky" not in saved or not matrix:
        print("saved QNF:", saved)
    ed.screenshot("colour-matrix.png")
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit ends the editor")
