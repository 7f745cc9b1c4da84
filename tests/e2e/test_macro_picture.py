"""A macro's picture in the macro window keeps its thin lines: the bar of 11/22 added with Edit >
Add to Macros is drawn in the picture, not lost where the picture is reduced to fit its cell."""
from qnharness import CLIPBOARD_TEXT, Editor, scenario, wait_for

MACROS = r"^Macros( — Quillnote Deskmate)?$"
# The first cell's picture area in the macro window: inside the cell's frame, above its name.
AREA = (0, 0, 110, 72)
# Darker than the cell's grey frame (200): ink, also where reducing the picture made it grey.
INK = 190


def longest_run(rows, y, left, right):
    best = run = 0
    for x in range(left, right):
        r, g, b = rows[y][3 * x:3 * x + 3]
        run = run + 1 if max(r, g, b) < INK else 0
        best = max(best, run)
    return best


@scenario
def run(ed: Editor):
    ed.start()
    ed.offer_clipboard(r"\frac{11}{22}", CLIPBOARD_TEXT)
    ed.key("ctrl+v")
    ed.check_equal(ed.equation(), "{T6{{22}{11}}}", "11/22 pasted")
    ed.key("ctrl+a")
    ed.menu("Edit", "Add to Macros")
    macros = ed.wait_window(MACROS, timeout=15)
    ed.raise_window(macros)
    ink = wait_for(lambda: ed.ink_box(macros, *AREA, dark=INK), "the macro's picture drawn in its cell", 15)
    left, top, right, bottom = ink
    _w, _h, rows = ed.window_pixels(macros)
    runs = [longest_run(rows, y, left, right) for y in range(top, bottom)]
    ed.check(max(runs) >= 0.8 * (right - left),
             f"a row of the picture {ink} holds the fraction bar across it: the longest runs per row {runs}")
    ed.quit_discarding()
