"""A crash leaves unsaved work behind; the next start with Shift held down from before it begins
does not bring the work back: the recovery file goes to the Trash unopened and only the untitled
window opens."""
import os

from qnharness import Editor, scenario, wait_for
from recovery_steps import holding, recovery_files


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("abc")
    left = wait_for(lambda: holding(ed, "{abc}"), "the recovery file holding abc", 60)
    name = os.path.basename(left[0])
    ed.crash()

    trash = os.path.join(ed.data, "Trash", "files")
    ed.tool("xdotool", "keydown", "shift")
    try:
        ed.launch()
        ed.wait_window(r"^Untitled")
        wait_for(lambda: os.path.exists(os.path.join(trash, name)), "the recovery file in the Trash", 60)
        ed.screenshot("shift-start.png")
        titles = [ed.window_name(w) for w in ed.windows()]
    finally:
        ed.tool("xdotool", "keyup", "shift")
    ed.check(not any(t.startswith("Recovered: ") for t in titles),
             f"with Shift held at the start no recovered window opens: {titles}")
    ed.check(not any(os.path.basename(p) == name for p in recovery_files(ed)),
             "the recovery file has left the AutoRecovery folder")
    ed.check(ed.running(), "the editor runs on")
    ed.main_window = ed.wait_window(r"^Untitled")
    ed.refocus()
    ed.type_text("x")
    ed.check_equal(ed.equation(), "{x}", "the untitled window takes typing")
    ed.quit_discarding()
