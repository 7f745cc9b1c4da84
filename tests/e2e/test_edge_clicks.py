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
from construct_parts import (FRACTION, ROOT, SCRIPT, build, column_runs, fraction_bar, ink_rows, picture,
                             root_geometry)
from qnharness import Editor, ScenarioFailure, scenario

# How far each sweep reaches beyond an edge, in pixels, either side.
REACH = 5


def root_edges(ed, win, view):
    """√(b²): the band across the root's right end on the superscript's middle row, and the band
    across its left end (the hook) on the middle row of the whole root."""
    left, right, middle, sup_row = root_geometry(ed, win, view)
    return [("the root's right end, right of the superscript", right, sup_row),
            ("the root's left end, at the hook", left, middle)]


def fraction_edges(ed, win, view):
    """n/d: the bands across the two ends of the bar, on the bar's row."""
    first, last, bar = fraction_bar(ed, win, view)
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
