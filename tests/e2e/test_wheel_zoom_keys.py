"""The wheel turned with Alt held over a document zooms its view (one notch away from the user:
the view rate rises by 100, from 300 % to 400 %), and the keys pressed next still reach the
equation: Alt+Right right after it nudges the selected letter by the step of the new rate (8
units at 400 %), rather than the menu bar taking the lone release of Alt as a call to its keyboard
navigation and swallowing the key."""
import re

from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    win = ed.start()
    left, top, _right, _bottom = ed.view_rect(win)
    ed.type_text("ab")
    ed.key("shift+Left")
    ed.tool("xdotool", "mousemove", "--window", str(win), str(left + 100), str(top + 50))
    ed.tool("xdotool", "keydown", "alt")
    ed.tool("xdotool", "click", "4")
    ed.tool("xdotool", "keyup", "alt")
    ed.key("alt+Right")
    path = ed.save_as("zoomed.qnf")
    qnf = open(path, "rb").read().decode("utf-8", errors="replace")
    moved = re.search(r"\\C\[(-?\d*),[^\]]*\]\(b\)", qnf)
    ed.check(moved is not None, "Alt+Right after an Alt+wheel zoom nudges the selected b: " + qnf[qnf.find("\\CONTENT"):][:200])
    if moved:
        ed.check_equal(moved.group(1), "8", "the nudge step at the zoomed rate (400 %)")
