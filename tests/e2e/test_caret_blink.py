"""The caret blinks in the first window and in a window made with Ctrl+N, without switching
windows first; with View > Show Caret off it goes and stays away in every window; on again,
every window's caret blinks with its box's underline, whichever window the item was used in."""
import time

from qnharness import Editor, scenario, wait_for

# Looks at a caret that should stay hidden, over a few of its blink times.
STEADY_SECONDS = 2.5


def caret_region(ed, win):
    """The view around what is typed (the equation and its caret stand at its top left)."""
    left, top, right, bottom = ed.view_rect(win)
    box = wait_for(lambda: ed.ink_box(win, left, top, right, bottom), "the typed text drawn")
    return (left, top, min(right, box[2] + 40), min(bottom, box[3] + 30))


def blink_levels(ed, win, region, what):
    """The caret blinks: the region is seen with and without it, each more than once (a look
    taken while the window was being drawn counts for nothing).  Answers the two ink counts."""
    seen = {}

    def both():
        n = ed.dark_pixels(win, *region)
        seen[n] = seen.get(n, 0) + 1
        return len([v for v in seen.values() if v >= 2]) >= 2
    wait_for(both, f"{what}: the caret to blink", 30)
    steady = [n for n, times in seen.items() if times >= 2]
    return min(steady), max(steady)


def stays_hidden(ed, win, region, hidden, what):
    """With Show Caret off the caret goes (a moment after it was last shown) and does not blink:
    the region shows only what is typed (`hidden` dark pixels), the caret coming back at most
    once (a redraw of the window's activation may show it again, before it goes for good).
    A key that redraws the caret comes first, so the looks start near the last showing."""
    ed.key("End")
    wait_for(lambda: ed.dark_pixels(win, *region) == hidden, f"{what}: the caret to go", 20)
    looks = []
    end = time.monotonic() + STEADY_SECONDS
    while time.monotonic() < end:
        looks.append(ed.dark_pixels(win, *region))
    returns = sum(1 for a, b in zip([hidden] + looks, looks) if a == hidden and b != hidden)
    ed.check(returns <= 1,
             f"{what}: the caret does not blink ({hidden} dark pixels; looks {looks})")


def switch_to(ed, win):
    """Brings a window to the front with the keyboard (there is no window manager; the other
    window would cover the one whose pixels are read)."""
    ed.raise_window(win)
    ed.main_window = win
    ed.refocus()


@scenario
def run(ed: Editor):
    first = ed.start()
    ed.type_text("x")
    region1 = caret_region(ed, first)
    plain1, high = blink_levels(ed, first, region1, "the first window")
    with_underline = high - plain1

    ed.key("ctrl+n")
    second = ed.wait_window(r"^Untitled 2")
    ed.main_window = second
    ed.refocus()
    ed.type_text("x")
    region2 = caret_region(ed, second)
    plain2, _ = blink_levels(ed, second, region2, "a new window")

    # Show Caret off in the first window: the caret goes there and in the new window.
    switch_to(ed, first)
    ed.menu("View", "Show Caret")
    stays_hidden(ed, first, region1, plain1, "the first window, Show Caret off")
    switch_to(ed, second)
    stays_hidden(ed, second, region2, plain2, "the new window, Show Caret off")

    # On again in the new window: both blink again, the first one's caret with its box's
    # underline as before (the setting is one for every window).
    ed.menu("View", "Show Caret")
    blink_levels(ed, second, region2, "the new window, Show Caret on again")
    switch_to(ed, first)
    low, high = blink_levels(ed, first, region1, "the first window, Show Caret on again")
    ed.check_equal((low, high - low), (plain1, with_underline),
                   "the first window's caret underlines its box again (text pixels, caret pixels)")
    ed.quit_discarding()
