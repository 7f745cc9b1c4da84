"""The main toolbar and the user toolbar's keys: a size chosen from the main toolbar's size pop-up
reaches the saved file; holding Control (the Meta key) shows each user-toolbar button's key in its
corner, and Control-Shift with that key inserts the button's palette item; after the + button's
larger line spacing, Factory Style Set chosen from the style-set pop-up (its list made when it first
opens) gives the document the factory settings again, and typing goes on in the equation."""
import re

from palette_geometry import FRACTIONS, USER_BUTTON, USER_BUTTON_LEFT, USER_BUTTON_TOP, register_cell
from qnharness import Editor, scenario, wait_for

# The main toolbar's pop-ups stand in its second row, from its left edge: font (170 wide),
# size (84), style, style set, 4 pixels apart.
POPUP_LEFT = 4
FONT_POPUP_WIDTH = 170
SIZE_POPUP_WIDTH = 84
POPUP_GAP = 4
STYLE_POPUP_WIDTH = 120
STYLE_SET_POPUP_WIDTH = 200
# The + button (more line spacing) stands in the first row, left of the line-spacing button.
LINE_SPACING_UP = (407, 15)
# The document is saved already: Save As names each new file.
SAVE_AS = ("ctrl+shift+s",)
# The key label stands in the corner of the user toolbar's first button.
LABEL = 12


def settings_of(path):
    """A saved file's settings, without the name of the style set they came from."""
    with open(path, "rb") as f:
        qnf = f.read().decode("utf-8", errors="replace")
    settings = qnf[qnf.find("\\SETTING"):qnf.find("\\CONTENT")]
    return re.sub(r"\\SSNAME\([^)]*\)", "", settings)


def item_rows(ed, win):
    """The rows of a pop-up list, top to bottom, as (top, bottom) in the window: bands of lines
    that hold something other than the list's background (a separator, a line or two high, is
    left out)."""
    width, height, rows = ed.window_pixels(win)
    counts = {}
    for row in rows:
        for x in range(0, 3 * width, 3):
            counts[row[x:x + 3]] = counts.get(row[x:x + 3], 0) + 1
    background = max(counts, key=counts.get)

    def marked(row):
        for x in range(3 * 3, 3 * (width - 3), 3):
            if sum(abs(a - b) for a, b in zip(row[x:x + 3], background)) > 60:
                return True
        return False

    bands, start = [], None
    for y in range(3, height - 2):
        if marked(rows[y]):
            start = y if start is None else start
        elif start is not None:
            if y - start > 3:
                bands.append((start, y))
            start = None
    return bands


def choose_from_popup(ed, bar, x, row, rows_least, what, shot):
    """Clicks a pop-up of the main toolbar's second row open at x, waits for its list to show at
    least rows_least rows, keeps a screenshot and clicks row (0 the first); waits for the list to
    close and gives the keyboard back to the document window."""
    _x, _y, _w, bar_height = ed.geometry(bar)
    before = ed.popups()
    ed.click(bar, x, bar_height - 14)
    listed = ed.wait_popup(before, f"the {what} pop-up's list")
    rows = wait_for(lambda: (lambda r: r if len(r) >= rows_least else None)(item_rows(ed, listed)),
                    f"the {what} pop-up's {rows_least} rows", 15)
    ed.screenshot(shot)
    lx, ly, lw, _lh = ed.geometry(listed)
    top, bottom = rows[row]
    ed.tool("xdotool", "mousemove", str(lx + lw // 3), str(ly + (top + bottom) // 2))
    ed.tool("xdotool", "click", "1")
    wait_for(lambda: not (ed.popups() - before), f"the {what} pop-up's list to close", 15)
    ed.refocus()


@scenario
def run(ed: Editor):
    win = ed.start()
    bar = ed.wait_window("Main Toolbar")

    # ---- a size from the size pop-up ----
    ed.type_text("x")
    ed.key("ctrl+a")
    ed.raise_window(bar)
    size_x = POPUP_LEFT + FONT_POPUP_WIDTH + POPUP_GAP + SIZE_POPUP_WIDTH // 2
    # The list holds 9, 10, 11, 12, 14, 18, ... (then the current size and Other…): 18 is the sixth row.
    choose_from_popup(ed, bar, size_x, 5, 12, "size", "size-list.png")
    path = ed.save_as("sized.qnf")
    with open(path, "rb") as f:
        qnf = f.read().decode("utf-8", errors="replace")
    content = qnf[qnf.find("\\CONTENT"):]
    ed.check(re.search(r"\\C\[[^\]]*\b18\b[^\]]*\]\(x\)", content) is not None,
             f"the x chosen with the size pop-up's 18 is saved at 18 points (got {content!r})")
    ed.screenshot("size.png")

    # ---- a user-toolbar button's key label, and its key ----
    ed.key("ctrl+a", "BackSpace")
    user = register_cell(ed, win, FRACTIONS, 0, 0)
    ed.refocus()
    corner = (USER_BUTTON_LEFT + USER_BUTTON - LABEL - 1, USER_BUTTON_TOP + USER_BUTTON - LABEL - 1,
              USER_BUTTON_LEFT + USER_BUTTON, USER_BUTTON_TOP + USER_BUTTON)
    # The label is dark ink in the button's corner, where the button's own picture has none.
    wait_for(lambda: ed.ink_box(user, *corner) is None or None, "a first button with no key label on it")
    ed.tool("xdotool", "keydown", "super")
    labelled = wait_for(lambda: ed.ink_box(user, *corner), "the key label on the first button")
    ed.check(bool(labelled), "holding Control (Meta) shows the first button's key label in dark ink")
    ed.screenshot("labels.png")
    # Control-Shift-1 (the label's key) inserts the first button's item: a fraction.
    ed.tool("xdotool", "key", "--delay", "20", "shift+1")
    ed.tool("xdotool", "keyup", "super")
    wait_for(lambda: ed.ink_box(user, *corner) is None or None, "the key label to go when Control is let go")
    ed.type_text("n")
    shape = ed.equation()
    ed.check(shape.startswith("{T6{") and "n" in shape,
             f"Control-Shift-1 inserts the first user-toolbar item, a fraction that takes typing (got {shape!r})")

    # ---- Factory Style Set from the style-set pop-up ----
    factory = settings_of(ed.save_as("factory.qnf", keys=SAVE_AS))
    ed.check("\\st(" in factory, "the saved file holds the document's settings (its styles)")
    ed.raise_window(bar)
    ed.click(bar, *LINE_SPACING_UP)
    ed.refocus()
    spaced = settings_of(ed.save_as("spaced.qnf", keys=SAVE_AS))
    ed.check(spaced != factory, "the + button changes the document's settings (its line spacing)")
    ed.raise_window(bar)
    style_set_x = (POPUP_LEFT + FONT_POPUP_WIDTH + POPUP_GAP + SIZE_POPUP_WIDTH + POPUP_GAP +
                   STYLE_POPUP_WIDTH + POPUP_GAP + STYLE_SET_POPUP_WIDTH // 2)
    # Document's Own Styles, Default Style Set, Factory Style Set (then a separator line).
    choose_from_popup(ed, bar, style_set_x, 2, 3, "style-set", "style-set-list.png")
    ed.type_text("y")
    ed.check("y" in ed.equation(), "typing after the pop-up's choice reaches the equation")
    again = settings_of(ed.save_as("factory-again.qnf", keys=SAVE_AS))
    ed.check_equal(again, factory, "Factory Style Set from the pop-up gives the factory settings back")
    ed.screenshot("style-set.png")
