"""Text smoothing and the palette pictures: Preferences > Options > Turn off text smoothing
redraws the palette buttons of the open window unsmoothed at once, and turning smoothing on
again brings back the very same pictures, without a restart."""
from qnharness import Editor, scenario, wait_for

# Points of the preferences dialog: the Options tab, its "Turn off text smoothing" box and OK.
OPTIONS_TAB = (712, 24)
TURN_OFF_SMOOTHING = (60, 301)
OK = (762, 444)

# The palette rows stand this high above the equation area.
PALETTE_ROWS = 70


def palette_strip(ed, win):
    """The pixels of the palette rows (rows of RGB bytes) once their buttons are drawn."""
    top = ed.view_rect(win)[1]
    _, _, rows = ed.window_pixels(win)
    return rows[max(0, top - PALETTE_ROWS):top]


def dark_pixels(strip):
    return sum(1 for row in strip for x in range(0, len(row), 3) if max(row[x:x + 3]) < 96)


def steady_strip(ed, win, unlike, what):
    """Waits until the palette rows show ink, differ from `unlike` (when given) and stay the
    same between two looks; answers them."""
    state = {"last": None}

    def look():
        strip = palette_strip(ed, win)
        same = strip == state["last"]
        state["last"] = strip
        ready = same and dark_pixels(strip) > 200 and (unlike is None or strip != unlike)
        return strip if ready else None
    return wait_for(look, what, 30)


def region(ed, win, left, top, right, bottom):
    """A rectangle of a window's pixels (rows of RGB bytes)."""
    _, _, rows = ed.window_pixels(win)
    return [row[3 * left:3 * right] for row in rows[top:bottom]]


def toggle_smoothing(ed):
    """Preferences > Options: clicks the box once the panel shows it, and OK once the box
    shows the click (a click on a dialog still being laid out is lost)."""
    ed.refocus()
    ed.key("ctrl+semicolon")
    dlg = ed.wait_window("Preferences")
    ed.focus(dlg)
    ed.click(dlg, *OPTIONS_TAB)
    x, y = TURN_OFF_SMOOTHING
    label = (x - 40, y - 10, x + 140, y + 10)
    wait_for(lambda: dark_pixels(region(ed, dlg, *label)) > 20, "the Options panel drawn", 30)
    box = (x - 44, y - 11, x - 20, y + 11)
    before = region(ed, dlg, *box)
    ed.click(dlg, *TURN_OFF_SMOOTHING)
    wait_for(lambda: region(ed, dlg, *box) != before, "the box to show the click", 30)
    ed.click(dlg, *OK)
    ed.wait_no_window("Preferences", timeout=20)


@scenario
def run(ed: Editor):
    win = ed.start()
    smooth = steady_strip(ed, win, None, "the palette buttons drawn")

    toggle_smoothing(ed)
    rough = steady_strip(ed, win, smooth, "the palette buttons redrawn unsmoothed")
    ed.check(rough != smooth, "smoothing off: the palette pictures are redrawn")
    ed.check(dark_pixels(rough) >= dark_pixels(smooth) * 0.8,
             f"smoothing off: the pictures keep their strokes ({dark_pixels(rough)} dark pixels, "
             f"{dark_pixels(smooth)} before)")
    ed.screenshot("smoothing-off.png")

    toggle_smoothing(ed)
    again = steady_strip(ed, win, rough, "the palette buttons redrawn smoothed")
    ed.check(again == smooth, "smoothing on again: the very same pictures as at the start")

    ed.refocus()
    ed.type_text("x")
    ed.check("x" in ed.equation(), "the window takes keys")
    ed.quit_discarding()
