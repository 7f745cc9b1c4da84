"""The mouse on a fence and at the view's edge: a quick click on a fence selects the fence as a
unit; pressing it and holding the button 1.5 s without moving places the caret instead."""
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
