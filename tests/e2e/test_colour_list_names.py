"""A colour whose name is wider than the colour window's lists: made with New… and copied to the
document with the arrow button, it is drawn in both lists with the beginning of its name and an
ellipsis inside the list, not cut off at the list's edge.  A click in a list below its last row
leaves the chosen row chosen."""
from qnharness import Editor, scenario, wait_for

COLOURS = r"^Colors$"
COLOUR_DIALOG = r"^Color$"
LONG_NAME = "Sea green of the northern coast"
# The colour window's layout: the two lists (left, top, width, height), the buttons.
APPLICATION_LIST = (6, 20, 134, 150)
DOCUMENT_LIST = (172, 20, 134, 150)
NEW_BUTTON = (6 + 35, 256 + 13)
TO_DOCUMENT_BUTTON = (142 + 14, 60 + 13)
ROW = 16             # at least a row's height: the second row lies within ROW to 2 * ROW + 4
SWATCH = 30          # the colour's swatch and format mark before the name
EDGE = 3             # the ellipsis stands this far at least inside the list's right edge


def chosen_pixels(ed, cw, list_rect, row_top):
    """How many pixels of a list's row show the colour of a chosen row (a strong blue)."""
    left, top, width, _height = list_rect
    _w, _h, rows = ed.window_pixels(cw)
    count = 0
    for y in range(top + row_top, top + row_top + ROW):
        for x in range(left + SWATCH, left + width - 1):
            r, g, b = rows[y][3 * x:3 * x + 3]
            count += r < 120 and b > 150 and b - r > 80
    return count


def name_ink(ed, cw, list_rect, row_top):
    """The box of the dark ink of a name written in a row of a list (window coordinates), the
    swatch left out."""
    left, top, width, _height = list_rect
    return ed.ink_box(cw, left + SWATCH, top + row_top, left + width, top + row_top + ROW)


@scenario
def run(ed: Editor):
    ed.start()
    cw = ed.wait_window(COLOURS)
    ed.raise_window(cw)
    ed.focus(cw)
    ed.click(cw, *NEW_BUTTON)
    dlg = ed.wait_window(COLOUR_DIALOG)
    ed.focus(dlg)
    ed.click(dlg, 70 + 100, 10 + 12)                 # the name field
    ed.key("ctrl+a")
    ed.type_text(LONG_NAME)
    ed.key("Return")                                 # OK: the new colour is chosen in the list
    ed.wait_no_window(COLOUR_DIALOG)
    ed.raise_window(cw)
    ed.focus(cw)
    left, top, width, _height = APPLICATION_LIST
    ed.click(cw, left + width // 2, top + ROW // 2)  # the application list takes the keyboard,
    ed.key("End")                                    # and the new colour, its last, is chosen again
    ed.click(cw, *TO_DOCUMENT_BUTTON)                # copied to the document, its second colour
    left, top, width, _height = DOCUMENT_LIST
    ed.click(cw, left + width // 2, top + ROW // 2)  # Normal Text chosen: the copy stands plain
    ink = wait_for(lambda: name_ink(ed, cw, DOCUMENT_LIST, ROW + 2), "the copied colour's name in the document list")
    ed.check(ink[2] <= left + width - 1 - EDGE,
             f"the long name ends inside the document list, shortened (ink {ink}, list right edge {left + width - 1})")
    ed.screenshot("lists.png")

    # Normal Text stays chosen after a click below the list's last row.  Each look at the list
    # follows a letter typed into the document and read back, so that the editor has handled
    # every click before it.
    def settled(letter):
        ed.refocus()
        ed.type_text(letter)
        wait_for(lambda: letter in ed.equation(), f"the typed {letter} in the equation")
        return chosen_pixels(ed, cw, DOCUMENT_LIST, 2)

    chosen = settled("y")
    ed.check(chosen > 100, f"Normal Text is drawn chosen in the document list ({chosen} pixels)")
    ed.raise_window(cw)
    ed.click(cw, left + width // 2, top + 6 * ROW)
    ed.check_equal(settled("z"), chosen, "after a click below the last row Normal Text is still drawn chosen")
