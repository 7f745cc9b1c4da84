"""Steps of the settings scenarios (reach, restart): the guides' red ink, a new window, the menu
settings they turn."""
from qnharness import wait_for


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


# The settings a menu command changes: (what, menu path).
FUNCTION_NAMES = ("Automatic Function Names", ("Style", "Automatic Function Names"))
BASELINES = ("Show Baselines", ("View", "Show Baselines"))
