"""Settings kept over a restart: Automatic Function Names turned off and Show Baselines turned
on with Remember These Options are still in force in the first window of the next start."""
from qnharness import CLIPBOARD_TEXT, Editor, scenario, wait_for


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


def tex_of(ed):
    """The whole equation as plain TeX (Edit > Copy As > Plain TeX, Minimal)."""
    ed.key("ctrl+a")
    before = ed.copy_stamp()
    ed.menu("Edit", "Copy As", "Plain TeX, Minimal")
    ed.wait_copy(before, CLIPBOARD_TEXT, "the TeX copy")
    ed.refocus()
    ed.key("End")
    return ed.clipboard(CLIPBOARD_TEXT).decode("utf-8", errors="replace")


def new_window(ed, known):
    """Ctrl+N; answers the new window once it has the keyboard."""
    ed.key("ctrl+n")
    win = wait_for(lambda: [w for w in ed.windows("Untitled") if w not in known], "a new window", 30)[0]
    ed.focus(win)
    ed.main_window = win
    return win


def quit_all(ed):
    """Quits, answering Don't Save for every unsaved window."""
    ed.refocus()
    ed.key("ctrl+q")
    while True:
        def next_step():
            if not ed.running():
                return "gone"
            alerts = ed.windows(r"^Quillnote Deskmate$")
            return alerts[0] if alerts else None
        step = wait_for(next_step, "a save question or the end", 30)
        if step == "gone":
            break
        ed.focus(step)
        ed.key("alt+d")
        wait_for(lambda: step not in ed.windows(), "the question to go", 15)
    ed.check_equal(ed.wait_exit(), 0, "the editor quits")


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
    quit_all(ed)

    # The next start.
    w = ed.start()
    ed.type_text("sinx")
    tex = tex_of(ed)
    ed.check("\\sin" not in tex, f"after a restart {FUNCTION_NAMES[0]} is still off ({tex})")
    ed.check(wait_for(lambda: red_pixels(ed, w) > plain + 5, "the guides after a restart", 20),
             f"after a restart with Remember These Options {BASELINES[0]} is still on")
    quit_all(ed)

