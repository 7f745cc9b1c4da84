"""Building with the mouse: a palette pop-up inserts a fraction that takes typing; a palette torn
off with Ctrl-click comes back where it was after a restart; an item registered with Ctrl on its
cell appears on the user toolbar, inserts from there, and goes when dragged to the Trash well."""
from palette_geometry import FRACTIONS, open_popup, popup_cell, register_cell, top_button
from qnharness import Editor, scenario, wait_for


def pointer_move(ed, x, y, steps=8):
    """Moves the pointer in steps (drags need motion events on the way)."""
    out = ed.tool("xdotool", "getmouselocation", "--shell").decode()
    v = dict(line.split("=", 1) for line in out.split() if "=" in line)
    x0, y0 = int(v["X"]), int(v["Y"])
    for k in range(1, steps + 1):
        ed.tool("xdotool", "mousemove", str(x0 + (x - x0) * k // steps), str(y0 + (y - y0) * k // steps))


@scenario
def run(ed: Editor):
    # ---- a torn-off palette comes back where it was ----
    win = ed.start()
    bx, by = top_button(ed, win, FRACTIONS)
    ed.tool("xdotool", "mousemove", "--window", str(win), str(bx), str(by))
    ed.tool("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
    tear = ed.wait_window("Fractions")
    ed.check(bool(tear), "Ctrl-click on the Fractions button tears its palette off")
    before = ed.geometry(tear)
    ed.refocus()
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "quit with a torn-off palette")
    win = ed.start()
    again = ed.wait_window("Fractions")
    after = ed.geometry(again)
    ed.check_equal(after[:2], before[:2], "the torn-off palette comes back where it was")
    ed.refocus()

    # ---- a fraction from the pop-up, then typing into it ----
    popup = open_popup(ed, win, FRACTIONS)   # a quick click leaves the pop-up open
    ed.click(win, *popup_cell(ed, win, FRACTIONS, 0, 0))
    # The pop-up holds the keyboard until it has gone.
    ed.wait_popup_gone(popup, "the Fractions pop-up to close")
    ed.refocus()
    ed.type_text("n")
    ed.key("Tab")
    ed.type_text("d")
    shape = ed.equation()
    ed.check(shape.startswith("{T6{") and "n" in shape and "d" in shape,
             f"the pop-up's first Fractions cell inserts a fraction that takes n and d (got {shape!r})")

    # ---- register with Ctrl, insert from the user toolbar, drag to the Trash ----
    ed.key("ctrl+a", "BackSpace")
    ed.type_text("x")
    bar = register_cell(ed, win, FRACTIONS, 1, 0)
    ed.refocus()
    ed.check_equal(ed.equation(), "{x}", "a Ctrl release on a cell registers it and inserts nothing")
    ed.click(bar, 4 + 16, 2 + 16)
    ed.refocus()
    shape = ed.equation()
    ed.check(shape.startswith("{xT"), f"the user toolbar's button inserts the registered template (got {shape!r})")

    ed.key("ctrl+a", "BackSpace")
    ed.type_text("y")
    bx0, by0, bw, bh = ed.geometry(bar)
    ed.tool("xdotool", "mousemove", str(bx0 + 20), str(by0 + 18))
    ed.tool("xdotool", "mousedown", "1")
    pointer_move(ed, bx0 + bw - 20, by0 + 18)
    before = set(ed.windows())
    ed.tool("xdotool", "mouseup", "1")
    # The question (Delete is the default answer) in a window of its own.
    question = wait_for(lambda: (set(ed.windows()) - before) or None, "the question whether to remove the button", 15)
    dialog = sorted(question)[-1]
    ed.focus(dialog)
    ed.key("Return")
    ed.wait_no_window_id(dialog, 15)
    ed.refocus()
    ed.click(bar, 4 + 16, 2 + 16)
    ed.refocus()
    ed.check_equal(ed.equation(), "{y}", "after the drag to the Trash the button is gone")
