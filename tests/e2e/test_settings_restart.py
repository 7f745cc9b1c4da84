"""Settings kept over a restart: Automatic Function Names turned off and Show Baselines turned
on with Remember These Options are still in force in the first window of the next start."""
from qnharness import Editor, scenario, wait_for
from settings_steps import BASELINES, FUNCTION_NAMES, red_pixels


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

