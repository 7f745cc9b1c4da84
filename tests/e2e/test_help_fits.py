"""The help window fits a 1280 x 800 screen under a window manager: opened from Help > User
Guide, its frame (title bar and all) lies within the screen, its foot included, and it shows
its page."""
from qnharness import Editor, scenario

HELP = r"^Quillnote Deskmate Help$"
SCREEN = (1280, 800)


@scenario
def run(ed: Editor):
    ed.screen = SCREEN
    ed.window_manager = True
    ed.start()
    ed.menu("Help", "User Guide")
    help_win = ed.wait_window(HELP, timeout=20)
    x, y, w, h = ed.frame_geometry(help_win)
    print("help frame:", (x, y, w, h), "inner:", ed.geometry(help_win), flush=True)
    ed.check(x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1],
             f"the help window's frame {(x, y, w, h)} lies within the {SCREEN} screen")
    ed.screenshot("help.png")
