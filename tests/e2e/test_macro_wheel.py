"""The mouse wheel over the macro window: with more macros than its grid shows, the wheel
scrolls the grid a row a notch (the cell at the top left is then a later macro, as a double
click on it shows), down to the last row and back."""
from qnharness import Editor, scenario, wait_for

MACROS = r"^Macros( — Quillnote Deskmate)?$"
FIRST_CELL = (55, 45)  # inside the grid's top-left cell
COUNT = 12


@scenario
def run(ed: Editor):
    win = ed.start()
    for n in range(1, COUNT + 1):
        ed.key("ctrl+a", "Delete")
        ed.type_text(str(n))
        # The equation is n before it becomes a macro (keys pressed while a menu closes could be lost).
        ed.check_equal(ed.equation(), "{%d}" % n, f"macro {n} typed")
        ed.key("ctrl+a")
        ed.menu("Edit", "Add to Macros")
        wait_for(lambda: ed.popup_count() == 0, "the menu to close", 10)
        ed.key("End")
    ed.key("ctrl+a", "Delete")
    if not ed.windows(MACROS):
        ed.menu("Window", "Show Macros")
    macros = ed.wait_window(MACROS, timeout=15)
    ed.raise_window(macros)
    shown = [None]

    def settled():
        rows = ed.window_pixels(macros)[2]
        same = rows == shown[0]
        shown[0] = rows
        return same

    def wheel(button, notches):
        ed.tool("xdotool", "mousemove", "--window", str(macros), *map(str, FIRST_CELL))
        ed.tool("xdotool", "click", "--repeat", str(notches), "--delay", "80", str(button))

    def top_left():
        shape = [""]

        def inserted():
            ed.refocus()
            ed.key("End")
            shape[0] = ed.equation()
            return shape[0] != ""
        ed.double_click(macros, *FIRST_CELL, inserted, "insert the top-left macro")
        ed.key("ctrl+a", "Delete")
        return shape[0]

    # The macro added last was shown: the grid stands at its last rows.  Up to the top.
    wheel(4, 6)
    wait_for(settled, "the grid at rest", 15)
    ed.check_equal(top_left(), "{1}", "scrolled up, the top-left cell is the first macro")

    # One notch down: a row further (the row's length is the grid's column count).
    before = ed.window_pixels(macros)[2]
    wheel(5, 1)
    wait_for(lambda: ed.window_pixels(macros)[2] != before, "the grid scrolled by the wheel", 15)
    wait_for(settled, "the grid at rest", 15)
    second_row = int(top_left().strip("{}"))
    columns = second_row - 1
    ed.check(columns >= 1, f"one notch down shows the next row first (macro {second_row})")
    wheel(5, 1)
    wait_for(settled, "the grid at rest", 15)
    ed.check_equal(top_left(), "{%d}" % (1 + 2 * columns), "a second notch goes one more row down")

    # Far down: the grid stops with its last row in view; one notch up goes back a row.
    wheel(5, 10)
    wait_for(settled, "the grid at rest", 15)
    bottom = int(top_left().strip("{}"))
    ed.check(bottom + 2 * columns > COUNT >= bottom, f"far down, the last rows are in view (top left: macro {bottom})")
    wheel(5, 1)
    wait_for(settled, "the grid at rest", 15)
    ed.check_equal(top_left(), "{%d}" % bottom, "the wheel stops at the last rows")
    wheel(4, 1)
    wait_for(settled, "the grid at rest", 15)
    ed.check_equal(top_left(), "{%d}" % (bottom - columns), "one notch up goes back a row")
