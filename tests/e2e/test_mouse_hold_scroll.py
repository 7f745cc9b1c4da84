"""The mouse on a fence and at the view's edge: a quick click on a fence selects the fence as a
unit; pressing it and holding the button 1.5 s without moving places the caret instead; a drag
that leaves the view and stays outside with the button held keeps scrolling, so the selection
reaches the end of a line far wider than the window."""
import time

from qnharness import Editor, scenario, wait_for

# The hold of the button, as the person does it: longer than the editor's one second.
HOLD_SECONDS = 1.5


def dark_pixels(ed, win, rect):
    """How many dark pixels the view shows (a selection is drawn inverted)."""
    left, top, right, bottom = rect
    _, _, rows = ed.window_pixels(win)
    count = 0
    for y in range(top, bottom):
        row = rows[y]
        for x in range(left, right):
            if row[3 * x] < 96 and row[3 * x + 1] < 96 and row[3 * x + 2] < 96:
                count += 1
    return count


def settled(ed, win, rect, what):
    """The dark-pixel count once two looks in a row agree (the caret blinks: thin, so a count
    that moves by a few pixels is the same picture)."""
    last = [None]

    def look():
        n = dark_pixels(ed, win, rect)
        same = last[0] is not None and abs(n - last[0]) <= 12
        last[0] = n
        return n if same else None
    return wait_for(look, what, 20)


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
    plain = settled(ed, win, rect, "the fence drawn")
    ink = ed.ink_box(win, *rect)
    fence = (ink[0] + 2, (ink[1] + ink[3]) // 2)  # on the left delimiter

    # A quick click: the delimiter is selected (drawn inverted).
    ed.click(win, *fence)
    selected = wait_for(lambda: (lambda n: n if n > plain + 150 else None)(dark_pixels(ed, win, rect)),
                        "the delimiter selected by a quick click", 15)
    ed.check(True, f"a quick click selects the delimiter ({plain} -> {selected} dark pixels)")
    ed.key("End")
    settled(ed, win, rect, "the selection gone")

    # Pressed and held: the caret is placed where the press was; nothing is selected.
    mouse(ed, "mousemove", "--window", str(win), str(fence[0]), str(fence[1]))
    mouse(ed, "mousedown", "1")
    time.sleep(HOLD_SECONDS)  # the gesture itself: the button stays down without moving
    mouse(ed, "mouseup", "1")
    held = settled(ed, win, rect, "the view after the hold")
    ed.check(held < plain + 100, f"a hold selects nothing ({plain} -> {held} dark pixels)")
    ed.type_text("z")
    shape = ed.equation()
    ed.check(shape.startswith("{z") or shape.startswith("{T") and "z" in shape,
             f"after the hold the caret types at the fence: {shape!r}")

    # A drag out of the view, held outside: the view keeps scrolling to the line's end.
    ed.key("ctrl+a", "Delete")
    ed.type_text("q" * 80 + "w")
    ed.key("Home")
    rect = ed.view_rect(win)
    start = (rect[0] + 12, (rect[1] + rect[3]) // 2)
    shape = ed.equation()
    ed.key("Home")
    mouse(ed, "mousemove", "--window", str(win), str(start[0]), str(start[1]))
    mouse(ed, "mousedown", "1")
    mouse(ed, "mousemove", "--window", str(win), str(start[0] + 60), str(start[1]))
    x, y, width, height = ed.geometry(win)
    mouse(ed, "mousemove", str(x + width + 60), str(y + start[1]))
    # The pointer stays still; the view goes on scrolling until the line's end shows.  The
    # last character, w, is drawn at the view's right edge once the scroll reached the end.
    left, top, right, bottom = rect
    first = ed.window_pixels(win)[2]
    wait_for(lambda: ed.window_pixels(win)[2] != first, "the view scrolling with the pointer held outside", 15)
    looks = []

    def at_rest():
        # Four looks in a row alike: the scrolling, a step every twentieth of a second, stopped.
        looks.append(ed.window_pixels(win)[2][top:bottom])
        return len(looks) >= 4 and all(rows == looks[-1] for rows in looks[-4:])
    wait_for(at_rest, "the view at rest at the line's end", 40)
    mouse(ed, "mouseup", "1")
    ed.type_text("Z")
    after = ed.equation()
    ed.check(after.endswith("Z}") and "w" not in after,
             f"the selection reached the end of the line while the button was held: {after!r}")
    ed.check(after.count("q") < 10, f"the selection reached from the press to the end: {after!r}")
