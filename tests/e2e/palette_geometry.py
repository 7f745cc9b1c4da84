"""Where the document window's palette buttons and their pop-up cells stand, for the scenarios
that click them."""

from qnharness import wait_for

# The document window's content (layout 1000) is 460 pixels high; the menu bar stands above it.
CONTENT_HEIGHT = 460
TOP_STRIP = 30            # the view-rate pop-up and the style caption
ROW_HEIGHT = 34           # a palette row
BUTTON = 30               # a top button, 34 pixels apart from 4
CELL = 30                 # a pop-up cell, one grid line from the pop-up's edge
FRACTIONS = 1             # the template palette's second top button


EDIT_AREA_TOP = TOP_STRIP + 2 * ROW_HEIGHT  # the white editing area, below the menu bar
GAP_COLUMN = 308          # between the ninth and tenth buttons of each palette row: no ink


def menu_height(ed, win):
    if not ed.window_manager:
        return ed.geometry(win)[3] - CONTENT_HEIGHT
    # Under a window manager the first document window may stand shorter than its layout (the
    # editor moves its top below the toolbars once they are framed): the menu bar ends where the
    # editing area's white, seen down a column between the palettes' buttons, begins.  The window
    # is drawn again after that move, so the picture is read until it shows that white at the
    # same height twice running (a window not drawn yet, or drawn before the move, would put the
    # buttons elsewhere).
    seen = {}

    def steady():
        _w, height, rows = ed.window_pixels(win)
        now = next((y - EDIT_AREA_TOP for y in range(height)
                    if rows[y][3 * GAP_COLUMN:3 * GAP_COLUMN + 3] == b"\xff\xff\xff"), None)
        done = now is not None and now > 0 and now == seen.get("last")
        seen["last"] = now
        return done and (now,)
    return wait_for(steady, "the document window's editing area to be drawn below its menu bar", 30)[0]


def top_button(ed, win, index, row=0):
    """The centre of a top button in the window's coordinates."""
    top = menu_height(ed, win) + TOP_STRIP + row * ROW_HEIGHT + (ROW_HEIGHT - BUTTON) // 2
    return 4 + 34 * index + BUTTON // 2, top + BUTTON // 2


def popup_cell(ed, win, index, cell_col, cell_row, row=0):
    """The centre of a cell of the pop-up that opens under top button `index`."""
    bx, by = top_button(ed, win, index, row)
    left, top = bx - BUTTON // 2, by + BUTTON // 2
    return left + 1 + CELL * cell_col + CELL // 2, top + 1 + CELL * cell_row + CELL // 2


def open_popup(ed, win, index, row=0):
    """Clicks top button `index` (a quick click: the pop-up stays open) and waits for its
    pop-up window; answers the pop-up's id."""
    before = ed.popups()
    ed.click(win, *top_button(ed, win, index, row))
    return ed.wait_popup(before, f"the pop-up of top button {index}")


# The user toolbar's first button: 32 pixels square at (4, 2) of the toolbar window.
USER_BUTTON_LEFT, USER_BUTTON_TOP, USER_BUTTON = 4, 2, 32


def register_cell(ed, win, index, cell_col, cell_row, row=0):
    """Registers a cell of a palette on the user toolbar as a user does (the pop-up opened by a
    click, then Ctrl held over the cell's click) and waits for the editor's answer: the pop-up
    gone and the first button of the user toolbar drawn.  Answers the user toolbar's id."""
    popup = open_popup(ed, win, index, row)
    cx, cy = popup_cell(ed, win, index, cell_col, cell_row, row)
    ed.tool("xdotool", "mousemove", "--window", str(win), str(cx), str(cy))
    ed.tool("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
    ed.wait_popup_gone(popup, "the pop-up to close after the Ctrl click")
    bar = ed.wait_window("User Toolbar")
    ed.raise_window(bar)
    box = (USER_BUTTON_LEFT + 4, USER_BUTTON_TOP + 4,
           USER_BUTTON_LEFT + USER_BUTTON - 4, USER_BUTTON_TOP + USER_BUTTON - 4)
    wait_for(lambda: ed.ink_box(bar, *box), "the registered item's button on the user toolbar")
    return bar
