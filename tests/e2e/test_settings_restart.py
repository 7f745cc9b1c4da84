"""Settings kept over a restart: Automatic Function Names turned off and Show Baselines turned
on with Remember These Options are still in force in the first window of the next start."""
from qnharness import Editor, scenario, wait_for


def red_pixels(ed, win):
    """How many pure red pixels (the guides' colour) the equation area holds."""
    left, top, right, bottom = ed.view_rect(win)
    width, height, rows = ed.window_pixels(win)
    n = 0
    for y in range(top, min(bottom, height)):
        row = rows[y]
        for x in range(left, min(right, width)):
            if row[3 * x] > 200 and row[3 * x + 1] < 60 and row[3 * x + 2] < 60:
                n += 1
    return n


def new_window(ed, known):
    """Ctrl+N; answers the new window once it has the keyboard."""
    ed.key("ctrl+n")
    win = wait_for(lambda: [w for w in ed.windows("Untitled") if w not in known], "a new window", 30)[0]
    ed.focus(win)
    ed.main_window = win
    return win


FUNCTION_NAMES = ("Automatic Function Names", ("Style", "Automatic Function Names"))
BASELINES = ("Show Baselines", ("View", "Show Baselines"))


@scenario
def run(ed: Editor):
    w = ed.start()
    ed.type_text("sinx")
    plain = red_pixels(ed, w)
    for path in (FUNCTION_NAMES[1], BASELINES[1], ("View", "Remember These Options")):
        ed.menu(*path)
        ed.refocus()
    wait_for(lambda: red_pixels(ed, w) > plain + 5, "the guides drawn", 20)
    ed.quit_discarding()

    # The next start.
    w = ed.start()
    ed.type_text("sinx")
    tex = ed.plain_tex()
    ed.check("\\sin" not in tex, f"after a restart {FUNCTION_NAMES[0]} is still off ({tex})")
    ed.check(wait_for(lambda: red_pixels(ed, w) > plain + 5, "the guides after a restart", 20),
             f"after a restart with Remember These Options {BASELINES[0]} is still on")
    ed.quit_discarding()

