"""Where the document window's palette buttons and their pop-up cells stand, for the scenarios
that click them."""

# The document window's content (layout 1000) is 460 pixels high; the menu bar stands above it.
CONTENT_HEIGHT = 460
TOP_STRIP = 30            # the view-rate pop-up and the style caption
ROW_HEIGHT = 34           # a palette row
BUTTON = 30               # a top button, 34 pixels apart from 4
CELL = 30                 # a pop-up cell, one grid line from the pop-up's edge
FRACTIONS = 1             # the template palette's second top button


def menu_height(ed, win):
    return ed.geometry(win)[3] - CONTENT_HEIGHT


def top_button(ed, win, index, row=0):
    """The centre of a top button in the window's coordinates."""
    top = menu_height(ed, win) + TOP_STRIP + row * ROW_HEIGHT + (ROW_HEIGHT - BUTTON) // 2
    return 4 + 34 * index + BUTTON // 2, top + BUTTON // 2


def popup_cell(ed, win, index, cell_col, cell_row, row=0):
    """The centre of a cell of the pop-up that opens under top button `index`."""
    bx, by = top_button(ed, win, index, row)
    left, top = bx - BUTTON // 2, by + BUTTON // 2
    return left + 1 + CELL * cell_col + CELL // 2, top + 1 + CELL * cell_row + CELL // 2
