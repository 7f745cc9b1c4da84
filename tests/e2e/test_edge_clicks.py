"""Clicks at every pixel across the edges of a root, a fraction and a script, a key typed after
each: every key lands.  √(b²), n/d and x² are each built from the keyboard at 300 %; each edge is
found in the window's picture (the root's bar and hook, the fraction's bar, the superscript's
ink) and crossed pixel by pixel a few pixels either side, on the row of the part that edge
belongs to (the superscript inside the root, the bar, the middle of the hook and of the
superscript).  After each click Q is typed and taken back with Ctrl+Z: when every Q landed, the
equation is what it was before the sweep; a key that was dropped lets its Ctrl+Z take back a step
before it.  A sweep that ends changed is swept again reading the equation after every Q, to name
the pixels whose key was lost.  Last, a click just inside the root's right end, right of the
superscript (where a quick click selects the radical sign) and Q: Q stands after the root."""
from qnharness import Editor, ScenarioFailure, scenario, wait_for

# How far each sweep reaches beyond an edge, in pixels, either side.
REACH = 5
# The keys of each construct, typed in an emptied equation (a tuple: keys pressed together).
ROOT = (("ctrl+r",), "b", ("ctrl+h",), "2")
FRACTION = (("ctrl+f",), "n", ("Tab",), "d")
SCRIPT = ("x", ("ctrl+h",), "2")
DARK = 96


def build(ed, steps):
    """Empties the equation and types a construct; the caret then goes to the equation's start,
    out of the way of the edges looked for (the move also ends the typed run)."""
    ed.key("ctrl+a", "Delete")
    for step in steps:
        if isinstance(step, tuple):
            ed.key(*step)
        else:
            ed.type_text(step)
    ed.key("ctrl+Home")


def dark(rows, x, y):
    r, g, b = rows[y][3 * x:3 * x + 3]
    return r < DARK and g < DARK and b < DARK


def picture(ed, win, view, wide):
    """The window's pixels once the construct is drawn: its ink box at least `wide` pixels wide."""
    def drawn():
        box = ed.ink_box(win, *view)
        return box if box and box[2] - box[0] >= wide else None
    box = wait_for(drawn, "the construct drawn")
    _, _, rows = ed.window_pixels(win)
    return box, rows


def column_runs(rows, left, right, top, bottom):
    """The runs of neighbouring columns that hold ink between top and bottom, left to right, as
    (first, last + 1)."""
    runs = []
    for x in range(left, right):
        if any(dark(rows, x, y) for y in range(top, bottom)):
            if runs and runs[-1][1] == x:
                runs[-1][1] = x + 1
            else:
                runs.append([x, x + 1])
    return [tuple(r) for r in runs]


def ink_rows(rows, left, right, top, bottom):
    ys = [y for y in range(top, bottom) if any(dark(rows, x, y) for x in range(left, right))]
    return ys[0], ys[-1] + 1


def longest_row_run(rows, y, left, right):
    """The longest run of dark pixels in a row: (first, last + 1)."""
    best, start = (0, 0), None
    for x in range(left, right + 1):
        if x < right and dark(rows, x, y):
            start = x if start is None else start
        elif start is not None:
            if x - start > best[1] - best[0]:
                best = (start, x)
            start = None
    return best


def root_geometry(ed, win, view):
    """√(b²): the root's left and right ends, its middle row and the superscript's middle row."""
    (left, top, right, bottom), rows = picture(ed, win, view, 40)
    middle = (top + bottom) // 2
    # The superscript: the rightmost run of inked columns under the bar, above the middle.
    sup = column_runs(rows, left, right, top + 3, middle)[-1]
    sup_top, sup_bottom = ink_rows(rows, sup[0], sup[1], top + 3, middle)
    return left, right, middle, (sup_top + sup_bottom) // 2


def root_edges(ed, win, view):
    """√(b²): the band across the root's right end on the superscript's middle row, and the band
    across its left end (the hook) on the middle row of the whole root."""
    left, right, middle, sup_row = root_geometry(ed, win, view)
    return [("the root's right end, right of the superscript", right, sup_row),
            ("the root's left end, at the hook", left, middle)]


def fraction_edges(ed, win, view):
    """n/d: the bands across the two ends of the bar, on the bar's row."""
    (left, top, right, bottom), rows = picture(ed, win, view, 20)
    counts = [sum(dark(rows, x, y) for x in range(left, right)) for y in range(top, bottom)]
    bar = top + counts.index(max(counts))
    first, last = longest_row_run(rows, bar, left, right)
    return [("the fraction bar's left end", first, bar), ("the fraction bar's right end", last, bar)]


def script_edges(ed, win, view):
    """x²: the bands across the superscript's two sides, on its middle row."""
    (left, top, right, bottom), rows = picture(ed, win, view, 20)
    sup = column_runs(rows, left, right, top, (top + bottom) // 2)[-1]
    sup_top, sup_bottom = ink_rows(rows, sup[0], sup[1], top, (top + bottom) // 2)
    row = (sup_top + sup_bottom) // 2
    return [("the superscript's left side", sup[0], row), ("the superscript's right side", sup[1], row)]


def click_type_undo(ed, win, x, y):
    """A click, Q, Ctrl+Z: one xdotool run, the events in that order."""
    ed.tool("xdotool", "mousemove", "--window", str(win), str(x), str(y), "click", "1",
            "key", "--clearmodifiers", "--delay", "20", "Q", "ctrl+z")


def sweep(ed, win, bands):
    """Every pixel of the bands, the bands taken in turn at each step: two clicks in a row are
    never within a double click's reach of each other."""
    for step in range(-REACH, REACH + 1):
        for _what, edge, row in bands:
            click_type_undo(ed, win, edge + step, row)


def lost_keys(ed, win, bands, steps):
    """The pixels whose Q did not land: the construct built again, each click followed by Q and a
    read of the equation, then Ctrl+Z (or, after a lost key, the construct built again)."""
    lost = []
    build(ed, steps)
    for what, edge, row in bands:
        for step in range(-REACH, REACH + 1):
            ed.click(win, edge + step, row)
            ed.type_text("Q")
            got = ed.equation()
            if got.count("Q") == 1:
                ed.key("ctrl+z")
            else:
                lost.append(f"{what} {step:+d} px: {got}")
                build(ed, steps)
    return lost


@scenario
def run(ed: Editor):
    win = ed.start()
    view = ed.view_rect(win)
    for name, steps, find, shape in (
            ("√(b²)", ROOT, root_edges, "{T11{{bT17{{2}}}}}"),
            ("n/d", FRACTION, fraction_edges, "{T6{{d}{n}}}"),
            ("x²", SCRIPT, script_edges, "{xT17{{2}}}")):
        build(ed, steps)
        bands = find(ed, win, view)  # before a read of the equation puts the caret at its end
        ed.check_equal(ed.equation(), shape, f"{name} typed")
        sweep(ed, win, bands)
        try:
            after = ed.equation(timeout=5)
        except ScenarioFailure:
            # Ctrl+Z after lost keys took back the typing of the construct, all of it.
            after = "(empty: there was nothing to copy)"
        if ed.check_equal(after, shape, f"{name}: a key after each of {len(bands) * (2 * REACH + 1)} clicks "
                                        f"across {', '.join(b[0] for b in bands)}, each taken back"):
            continue
        for lost in lost_keys(ed, win, bands, steps):
            ed.check(False, f"{name}: the key after a click at {lost}")

    # The reported click: just inside the root's right end, right of the superscript.
    build(ed, ROOT)
    _left, right, _middle, sup_row = root_geometry(ed, win, view)
    ed.click(win, right - 1, sup_row)
    ed.type_text("Q")
    ed.check_equal(ed.equation(), "{T11{{bT17{{2}}}}Q}",
                   "a click 1 px inside the root's right end, right of the superscript, then Q")
    ed.quit_discarding()
