"""The equation view's horizontal scroll bar shows where the view is, read as a person reads it
(the thumb: the dark block on the bar's groove): 1+2+…+24 typed at 300 % leaves the view at the
line's end with the thumb at the right of its track; Home shows the start with the thumb at the
left; the bar's right arrow moves the view and the thumb to the right; View > 100 % chosen with
the caret at the end, where the whole line fits, shows the line whole from its start, and the bar
has no thumb."""
from qnharness import Editor, scenario, wait_for

TYPED = "+".join(str(n) for n in range(1, 25))
# A run along the bar this long or longer is a part of it (groove, thumb), not an edge or an arrow.
LONG_RUN = 20
# The thumb stands against an end of its track when it is this close to it.
NEAR = 6


def settled_pixels(ed, win):
    """The window's picture once two looks in a row agree (the caret blinks only in the view,
    which the bar is not part of: the row of the bar is compared)."""
    last = [None]

    def look():
        _, _, rows = ed.window_pixels(win)
        now = rows
        same = last[0] is not None and now == last[0]
        last[0] = now
        return now if same else None
    return wait_for(look, "the window drawn", 20)


def view_settled(ed, win, rect):
    """The view's ink once it stops changing (ignoring the blinking caret: the box of the ink)."""
    last = [None]

    def look():
        box = ed.ink_box(win, *rect)
        same = last[0] is not None and box == last[0]
        last[0] = box
        return box if same else None
    return wait_for(look, "the view drawn", 20)


def bar_parts(ed, win, bar_y, left, right):
    """The track and the thumb along the bar's middle row: the track spans the long runs (from the
    first long run's start to the last one's end); the thumb is the darkest long run, or None when
    the track is one colour.  Answers ((track_left, track_right), (thumb_left, thumb_right))."""
    _, _, rows = ed.window_pixels(win)
    row = rows[bar_y]
    px = [tuple(row[3 * x:3 * x + 3]) for x in range(len(row) // 3)]
    runs = []
    x = left
    while x < min(right, len(px)):
        end = x
        while end + 1 < min(right, len(px)) and px[end + 1] == px[x]:
            end += 1
        if end - x + 1 >= LONG_RUN:
            runs.append((sum(px[x]), x, end))
        x = end + 1
    if not runs:
        return None, None
    track = (runs[0][1], runs[-1][2])
    if len({r[0] for r in runs}) < 2:
        return track, None
    darkest = min(r[0] for r in runs)
    thumb = [r for r in runs if r[0] == darkest]
    return track, (thumb[0][1], thumb[-1][2])


@scenario
def run(ed: Editor):
    win = ed.start()
    rect = ed.view_rect(win)
    left, top, right, bottom = rect
    bar_y = bottom + 7  # the middle of the horizontal scroll bar under the view

    ed.type_text(TYPED)
    ed.check_equal(ed.equation(attempts=3), "{" + TYPED + "}", "the line typed")
    ed.key("End")
    ink = view_settled(ed, win, rect)
    ed.check(ink[2] < right - 20 and ink[0] <= left + 2,
             f"the view shows the line's end, its start cut off: ink {ink} in {rect}")
    track, thumb = bar_parts(ed, win, bar_y, left, right)
    ed.check(thumb is not None and thumb[1] >= track[1] - NEAR and thumb[0] > track[0] + NEAR,
             f"at the line's end the thumb stands at the right of the track: thumb {thumb}, track {track}")
    ed.screenshot("end_of_line.png")

    ed.key("Home")
    wait_for(lambda: (lambda b: b[0] > left + 2)(ed.ink_box(win, *rect)), "the view at the line's start", 20)
    ink = view_settled(ed, win, rect)
    ed.check(ink[0] <= left + 20 and ink[2] >= right - 2,
             f"Home shows the line's start, its end cut off: ink {ink} in {rect}")
    track, thumb = bar_parts(ed, win, bar_y, left, right)
    ed.check(thumb is not None and thumb[0] <= track[0] + NEAR and thumb[1] < track[1] - NEAR,
             f"at the line's start the thumb stands at the left of the track: thumb {thumb}, track {track}")
    start_ink, start_thumb = ink, thumb

    # The bar's right arrow (past the track's right end): the view and the thumb move right.
    ed.click(win, track[1] + 8, bar_y)
    wait_for(lambda: ed.ink_box(win, *rect)[0] != start_ink[0] or ed.ink_box(win, *rect)[2] != start_ink[2],
             "the view moved by the arrow", 20)
    track, thumb = bar_parts(ed, win, bar_y, left, right)
    ink = view_settled(ed, win, rect)
    ed.check(ink[0] < start_ink[0], f"the right arrow moves the view right: ink {start_ink} -> {ink}")
    ed.check(thumb is not None and start_thumb is not None and thumb[0] > start_thumb[0],
             f"the right arrow moves the thumb right: {start_thumb} -> {thumb}")

    # The caret at the end, then 100 %: the whole line fits and shows from its start.
    ed.refocus()
    ed.key("End")
    ink = view_settled(ed, win, rect)
    ed.menu("View", "100%")
    # At 100 % the line is a third as tall as at 300 %.
    tall = ink[3] - ink[1]
    wait_for(lambda: (lambda b: b is not None and b[3] - b[1] < tall * 2 // 3)(ed.ink_box(win, *rect)),
             "the view drawn at 100 %", 20)
    ink = view_settled(ed, win, rect)
    ed.check(ink[0] >= left + 4 and ink[0] <= left + 20 and ink[2] < right - 20,
             f"at 100 % the whole line shows from its start: ink {ink} in {rect}")
    track, thumb = bar_parts(ed, win, bar_y, left, right)
    ed.check(thumb is None, f"at 100 % the bar has no thumb: {thumb} on {track}")
    ed.screenshot("zoomed_out.png")
