"""The mouse on a fence and at the view's edge: a quick click on a fence selects the fence as a
unit; pressing it and holding the button 1.5 s without moving places the caret instead; a drag
that leaves the view and stays outside with the button held keeps scrolling, so the selection
reaches the end of a line far wider than the window."""
import time

from qnharness import Editor, scenario, wait_for

# The hold of the button, as the person does it: longer than the editor's one second.
HOLD_SECONDS = 1.5
# The equation after the hold on the fence's left delimiter and the letter z typed.
HELD_SHAPE = "{zT0{{y}}}"


def settled(ed, win, rect, what):
    """The dark-pixel count once two looks in a row agree (the caret blinks: thin, so a count
    that moves by a few pixels is the same picture)."""
    last = [None]

    def look():
        n = ed.dark_pixels(win, *rect)
        same = last[0] is not None and abs(n - last[0]) <= 12
        last[0] = n
        return n if same else None
    return wait_for(look, what, 20)


def caret_off(ed, win, rect, what):
    """The settled dark-pixel count with the caret in its off phase: the least count seen over
    longer than one blink (a caret at the start of a box draws a line under all of it, as many
    pixels as a selected delimiter adds)."""
    settled(ed, win, rect, what)
    least = None
    end = time.monotonic() + 1.4
    while time.monotonic() < end:
        n = ed.dark_pixels(win, *rect)
        least = n if least is None else min(least, n)
        time.sleep(0.05)
    return least


def dark_mask(ed, win, rect, dark=96):
    """Which pixels of a rectangle of the window are dark, row by row."""
    left, top, right, bottom = rect
    _, _, rows = ed.window_pixels(win)
    return [all(c < dark for c in rows[y][3 * x:3 * x + 3]) for y in range(top, bottom) for x in range(left, right)]


def mouse(ed, *args):
    ed.tool("xdotool", *args)


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.key("ctrl+9")
    ed.type_text("y")
    ed.key("End")
    ed.check_equal(ed.equation()[:2], "{T", "a fence template")
    rect = ed.view_rect(win)
    plain = caret_off(ed, win, rect, "the fence drawn")
    ink = ed.ink_box(win, *rect)
    fence = (ink[0] + 2, (ink[1] + ink[3]) // 2)  # on the left delimiter

    # Pressed and held, as the first press of the scenario (so that no earlier click makes it
    # a double click): the caret is placed where the press was; nothing is selected, so the
    # letter typed after it stands beside the fence, which keeps its content.
    mouse(ed, "mousemove", "--window", str(win), str(fence[0]), str(fence[1]))
    mouse(ed, "mousedown", "1")
    time.sleep(HOLD_SECONDS)  # the gesture itself: the button stays down without moving
    mouse(ed, "mouseup", "1")
    held = caret_off(ed, win, rect, "the view after the hold")
    ed.check(held < plain + 100, f"a hold selects nothing ({plain} -> {held} dark pixels)")
    ed.type_text("z")
    shape = ed.equation()
    ed.check(shape == HELD_SHAPE, f"after the hold the caret types beside the fence: {shape!r}")
    ed.key("Home", "Delete")
    ed.check_equal(ed.equation(), "{T0{{y}}}", "the typed letter deleted")
    settled(ed, win, rect, "the fence drawn again")

    # A quick click: the delimiter is selected (drawn inverted).
    ed.click(win, *fence)
    wait_for(lambda: ed.dark_pixels(win, *rect) > plain + 150, "the delimiter drawn selected by a quick click", 15)
    selected = caret_off(ed, win, rect, "the selection drawn")
    ed.check(selected > plain + 150, f"a quick click selects the delimiter ({plain} -> {selected} dark pixels)")
    ed.key("End")
    settled(ed, win, rect, "the selection gone")

    # A drag out of the view, held outside: the view keeps scrolling to the line's end, which
    # the horizontal scroll bar's thumb shows reaching the end of its track.
    ed.key("ctrl+a", "Delete")
    # The view's area stays the one found above (the long line's ink touches its left edge).
    ed.type_text("q" * 90)
    ed.key("ctrl+f")
    ed.type_text("1")
    ed.key("Tab")
    ed.type_text("2")
    ed.check("T" in ed.equation(), "a line of q's ending in a fraction")
    ed.key("ctrl+Home")  # the start of the line: the view scrolls back to it
    left, top, right, bottom = rect
    bar_y = bottom + 7  # the middle of the horizontal scroll bar under the view

    def bar():
        """The thumb's right end, the track's right end and the thumb's colour along the scroll
        bar, when the thumb stands at the left of its track; else None.  The thumb is told from
        the groove by its look (a dark block on a light groove), never by where it stands: the
        keys before may still be on their way, and the view at the line's end shows the groove at
        the left."""
        _, _, rows = ed.window_pixels(win)
        row = rows[bar_y]
        px = [tuple(row[3 * x:3 * x + 3]) for x in range(len(row) // 3)]
        runs = []  # (colour, first x, last x) of the long runs of one colour along the track
        x = left + 20
        while x < min(right, len(px)):
            end = x
            while end + 1 < min(right, len(px)) and px[end + 1] == px[x]:
                end += 1
            if end - x >= 20:
                runs.append((px[x], x, end))
            x = end + 1
        if len(runs) != 2 or runs[0][0] == runs[1][0]:
            return None
        (first, _, first_end), (second, _, second_end) = runs
        if sum(first) >= sum(second) or second_end - first_end <= 100:
            return None  # the groove first: the view is not at the line's start yet
        return first_end, second_end, first

    _, track_end, thumb_colour = wait_for(bar, "the scroll bar at the line's start", 20)

    def thumb_right():
        _, _, rows = ed.window_pixels(win)
        row = rows[bar_y]
        px = [tuple(row[3 * x:3 * x + 3]) for x in range(len(row) // 3)]
        # Along the track only: the arrow buttons at its ends may share the thumb's colour.
        xs = [x for x in range(left + 20, min(track_end + 1, len(px))) if px[x] == thumb_colour]
        return max(xs) if xs else None

    ink = ed.ink_box(win, *rect)
    ed.check(ink is not None, "the line is drawn")
    start = (left + 12, (ink[1] + ink[3]) // 2)
    # The press and the first move reached the editor: the drag selects (drawn inverted).
    # (Seen on a patch well inside the drag, against the same patch unselected: inverted, most
    # of its pixels turn from light to dark or back. Counting dark pixels alone cannot tell,
    # since the letters' strokes may fill half the patch. The caret, a line under the whole
    # box at the line's start, blinks elsewhere.)
    patch = (start[0] + 14, start[1] - 4, start[0] + 46, start[1] + 4)
    unselected = dark_mask(ed, win, patch)
    mouse(ed, "mousemove", "--window", str(win), str(start[0]), str(start[1]))
    mouse(ed, "mousedown", "1")
    mouse(ed, "mousemove", "--window", str(win), str(start[0] + 60), str(start[1]))

    def inverted():
        now = dark_mask(ed, win, patch)
        return sum(a != b for a, b in zip(now, unselected)) > 0.7 * len(now)
    wait_for(inverted, "the drag selecting inside the view", 20)
    x, y, width, height = ed.geometry(win)
    mouse(ed, "mousemove", str(x + width + 60), str(y + start[1]))
    # The pointer stays still outside; the thumb travels to the end of its track.
    # (The thumb's edge stops a few pixels short of the track's end.)
    wait_for(lambda: (lambda r: r is not None and r >= track_end - 8)(thumb_right()),
             "the view scrolled to the line's end with the button held outside", 45)
    mouse(ed, "mouseup", "1")
    ed.type_text("Z")
    after = ed.equation()
    ed.check(after.endswith("Z}") and "T" not in after,
             f"the selection reached the end of the line while the button was held: {after!r}")
    ed.check(after.count("q") < 10, f"the selection reached from the press to the end: {after!r}")
