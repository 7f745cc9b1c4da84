"""Constructs typed from the keyboard and their parts found in the window's picture: where the
scenarios click a root's sign, a fraction's bar or a superscript's ink."""
from qnharness import CLIPBOARD_QNF, wait_for

# The keys of each construct, typed in an emptied equation (a tuple: keys pressed together).
ROOT = (("ctrl+r",), "b", ("ctrl+h",), "2")
FRACTION = (("ctrl+f",), "n", ("Tab",), "d")
SCRIPT = ("x", ("ctrl+h",), "2")
DARK = 96


def build(ed, steps):
    """Empties the equation and types a construct; the caret then goes to the equation's start,
    out of the way of the edges looked for (the move also ends the typed run).  A copy of the
    whole equation made after the keys tells that they are handled and drawn (a picture looked at
    before may show the construct half typed, or the caret elsewhere); the move to the start
    then ends that selection, and picture() looks only at a picture without it."""
    ed.key("ctrl+a", "Delete")
    for step in steps:
        if isinstance(step, tuple):
            ed.key(*step)
        else:
            ed.type_text(step)
    ed.copy_and_read(CLIPBOARD_QNF)
    ed.key("ctrl+Home")


def dark(rows, x, y):
    r, g, b = rows[y][3 * x:3 * x + 3]
    return r < DARK and g < DARK and b < DARK


def ink(rows, left, top, right, bottom):
    """The box of the dark pixels inside a rectangle, and how many there are."""
    xs, ys = [], []
    for y in range(max(0, top), min(len(rows), bottom)):
        for x in range(max(0, left), min(len(rows[y]) // 3, right)):
            if dark(rows, x, y):
                xs.append(x)
                ys.append(y)
    return ((min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None), len(xs)


def picture(ed, win, view, wide):
    """The window's pixels once the construct built is drawn without the selection build() made
    (a selection is drawn inverted: most of its box dark): its ink box, at least `wide` pixels
    wide, and the rows, from one look."""
    def drawn():
        _, _, rows = ed.window_pixels(win)
        box, count = ink(rows, *view)
        if not box or box[2] - box[0] < wide:
            return None
        if 2 * count > (box[2] - box[0]) * (box[3] - box[1]):
            return None
        return box, rows
    return wait_for(drawn, "the construct drawn, the selection ended")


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


def radical_sign_point(ed, win, view):
    """√(b²): a point of the radical sign: just inside the root's right end, right of the
    superscript, where the sign reaches over the whole root."""
    _left, right, _middle, sup_row = root_geometry(ed, win, view)
    return right - 1, sup_row


def fraction_bar(ed, win, view):
    """n/d: the bar's first and last column (last + 1) and its row."""
    (left, top, right, bottom), rows = picture(ed, win, view, 20)
    counts = [sum(dark(rows, x, y) for x in range(left, right)) for y in range(top, bottom)]
    bar = top + counts.index(max(counts))
    first, last = longest_row_run(rows, bar, left, right)
    return first, last, bar


def fraction_bar_point(ed, win, view):
    """n/d: the middle of the fraction bar."""
    first, last, bar = fraction_bar(ed, win, view)
    return (first + last) // 2, bar
