"""The caret at the start of an equation that begins with |x| leaves the left bar drawn (the
caret stands left of the bar instead of inverting it)."""
from qnharness import Editor, scenario

def longest_dark_run(rows, x, top, bottom, dark=96):
    best = run = 0
    for y in range(top, bottom):
        r, g, b = rows[y][3 * x:3 * x + 3]
        run = run + 1 if r < dark and g < dark and b < dark else 0
        best = max(best, run)
    return best


@scenario
def run(ed: Editor):
    win = ed.start()
    view = ed.view_rect(win)
    ed.key("ctrl+backslash")  # bars
    ed.type_text("x")
    ed.key("Home", "Left", "Left", "Home")  # out of the bars, to the equation's start
    ed.check_equal(ed.equation(), "{T0{{x}}}", "|x| is the whole equation")
    ed.key("Home")
    # Several looks, whatever the caret's blink shows at each.
    for look in range(4):
        box = ed.ink_box(win, *view)
        ed.check(box is not None, "the equation is drawn")
        if not box:
            return
        _, _, rows = ed.window_pixels(win)
        left, top, right, bottom = box
        right_bar = max(longest_dark_run(rows, x, top, bottom) for x in range(right - 6, right))
        left_bar = max(longest_dark_run(rows, x, top, bottom) for x in range(left, min(left + 10, right)))
        ed.check(left_bar >= 0.8 * right_bar,
                 f"look {look + 1}: the left bar is drawn as tall as the right one ({left_bar} and {right_bar} pixels)")
