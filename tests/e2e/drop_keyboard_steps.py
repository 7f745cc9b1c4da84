"""The steps of the drop scenarios (drop_keyboard, drop_keyboard_wm): a drop gives the keyboard to
the window it lands in."""
import re

from palette_geometry import FRACTIONS, top_button
from qnharness import Editor, ScenarioFailure, wait_for


def pointer(ed):
    out = ed.tool("xdotool", "getmouselocation", "--shell").decode()
    v = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(v["X"]), int(v["Y"])


def has_keyboard(ed, win):
    """Whether the window has the keyboard (and, under a window manager, is its active window)."""
    if ed.window_manager:
        out = ed.tool("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False).decode()
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        if not m or int(m.group(1), 16) != win:
            return False
    return ed.focused() == win


def takes_keyboard(ed, win, what):
    """Checks that the window gets the keyboard (a window manager gives it a moment after the
    editor asked for it)."""
    try:
        wait_for(lambda: has_keyboard(ed, win), what, 10)
        ed.check(True, what)
    except ScenarioFailure:
        ed.check(False, what)


def view_ink(ed, win):
    """The box of the dark pixels of a window's equation area (None when it is empty)."""
    return ed.ink_box(win, *ed.view_rect(win))


def drag_inside(ed, source, sx, sy, target, tx, ty):
    """Drags with the first button from (sx, sy) of one window of the editor to (tx, ty) of
    another, with real pointer moves, and lets go once the drag has followed the pointer there:
    the drag's picture (a pop-up window of its own) stands at the same place from the pointer as
    when the drag began, so the editor has handled the last move."""
    ed.tool("xdotool", "mousemove", "--window", str(source), str(sx), str(sy))
    before = ed.popups()
    ed.tool("xdotool", "mousedown", "1")
    for dx in (4, 10, 20, 30):
        ed.tool("xdotool", "mousemove", "--window", str(source), str(sx + dx), str(sy))
    icon = ed.wait_popup(before, "the drag's picture", min_size=4)

    def offset():
        x, y, _w, _h = ed.geometry(icon)
        px, py = pointer(ed)
        return x - px, y - py
    start = wait_for(offset, "the drag's picture placed")
    gx, gy, _w, _h = ed.geometry(target)
    x0, y0 = pointer(ed)
    steps = 6
    for k in range(1, steps + 1):
        ed.tool("xdotool", "mousemove", str(x0 + (gx + tx - x0) * k // steps), str(y0 + (gy + ty - y0) * k // steps))
    wait_for(lambda: pointer(ed) == (gx + tx, gy + ty) and offset() == start, "the drag to follow the pointer")
    ed.tool("xdotool", "mouseup", "1")
    ed.wait_popup_gone(icon, "the drag to end")


def grows(ed, win, before, what):
    """Waits until the ink of the window's equation is wider than `before` (no keys pressed)."""
    def wider():
        box = view_ink(ed, win)
        return box if box and (before is None or box[2] - box[0] > before[2] - before[0] + 4) else None
    return wait_for(wider, what)


def move_window(ed, win, x, y, what):
    """Moves a window's top-left corner (its frame's, under a window manager) to (x, y)."""
    ed.tool("xdotool", "windowmove", "--sync", str(win), str(x), str(y), check=False)
    wait_for(lambda: (x, y) in (ed.geometry(win)[:2], ed.frame_geometry(win)[:2]), what, 10)


def equation_of(ed, win):
    ed.raise_window(win)
    ed.focus(win)
    return ed.equation()


def steps(ed: Editor):
    first = ed.start()
    ed.type_text("a")
    ed.key("ctrl+n")
    second = wait_for(lambda: [w for w in ed.windows("Untitled") if w != first], "a second window", 30)[0]
    ed.focus(second)
    # The second window stands over the first; move it aside so that both equations show.
    x, y, _w, h = ed.frame_geometry(first)
    move_window(ed, second, x, y + h + 4, "the second window to move")
    ed.type_text("1+xyz")
    ed.raise_window(first)

    # ---- the run selected in the second window (a double click), dragged onto the first ----
    box = wait_for(lambda: view_ink(ed, second), "1+xyz drawn")
    px, py = box[0] + (box[2] - box[0]) * 4 // 5, (box[1] + box[3]) // 2
    area = ed.view_rect(second)
    plain = ed.dark_pixels(second, *area)
    # The selection is drawn inverted: its block is far darker than the letters alone.
    ed.double_click(second, px, py, lambda: ed.dark_pixels(second, *area) > 2 * plain, "select the run")
    ed.check(has_keyboard(ed, second), "the second window has the keyboard before the drag")
    a_ink = view_ink(ed, first)
    drag_inside(ed, second, px, py, first, *ed.view_point(first, 120, 30))
    grows(ed, first, a_ink, "the dropped run drawn in the first window")
    takes_keyboard(ed, first, "the drop gives the first window the keyboard")
    ed.type_text("m")
    ed.check_equal(equation_of(ed, first), "{a1+xyzm}", "the run is dropped in the first window and m typed after it")
    ed.check_equal(equation_of(ed, second), "{1+xyz}", "the second window keeps its equation")

    # ---- a cell of a torn-off palette dragged into the first window ----
    ed.raise_window(first)
    ed.focus(first)
    ed.key("ctrl+a", "Delete")
    bx, by = top_button(ed, first, FRACTIONS)
    ed.tool("xdotool", "mousemove", "--window", str(first), str(bx), str(by))
    ed.tool("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
    palette = ed.wait_window("^Fractions$")
    # The palette beside the first window, clear of the floating windows.
    fx, fy, fw, _fh = ed.frame_geometry(first)
    move_window(ed, palette, fx + fw + 20, fy + 480, "the torn-off palette to move")
    ed.raise_window(palette)
    ed.focus(first)
    cell = wait_for(lambda: ed.ink_box(palette, 0, 0, *ed.geometry(palette)[2:]), "the torn-off palette drawn")
    cx, cy = cell[0] + 14, cell[1] + 14  # the first cell, a fraction
    drag_inside(ed, palette, cx, cy, first, *ed.view_point(first, 60, 30))
    grows(ed, first, None, "the dropped fraction drawn")
    takes_keyboard(ed, first, "the drop from the torn-off palette gives the first window the keyboard")
    ed.type_text("n")
    ed.key("Tab")
    ed.type_text("d")
    ed.key("ctrl+z")
    ed.type_text("e")
    shape = equation_of(ed, first)
    ed.check(shape.startswith("{T6{") and "n" in shape and "e" in shape and "d" not in shape,
             f"after the drop, n Tab d, Undo and e go into the dropped fraction: {shape!r}")
    ed.check_equal(equation_of(ed, second), "{1+xyz}", "the second window keeps its equation still")

    # ---- a text from another program dropped on the first window while the second has the keyboard ----
    ed.raise_window(first)
    ed.focus(first)
    ed.key("ctrl+a", "Delete")
    ed.raise_window(second)
    ed.focus(second)
    action = ed.drag_to(first, *ed.view_point(first, 60, 30), "text/plain", "q")
    ed.check_equal(action, "copy", "the dropped text answers Copy")
    grows(ed, first, None, "the dropped text drawn")
    takes_keyboard(ed, first, "a drop from another program gives the first window the keyboard")
    ed.type_text("r")
    ed.check_equal(equation_of(ed, first), "{qr}", "the text is dropped in the first window and r typed after it")
    ed.check_equal(equation_of(ed, second), "{1+xyz}", "the second window keeps its equation at the end")
    ed.screenshot("dropped.png")
    ed.quit_discarding()
