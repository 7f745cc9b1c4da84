"""A QNF file from another program whose fence shapes are of kinds this editor does not draw (96
and 97), opened by File > Open: the window holds the fence with its content and what stands around
it, after a note that says the shapes are held as the unknown shape; saved again, the file keeps the
content."""
import os

from missing_fonts_steps import open_file
from qnharness import ALERT_TITLE, Editor, scenario

FENCE = b"\\T(0,3){\\B{\\C(xyz)}\\V(96)\\V(97)}"


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("ab")
    path = ed.save_as("plain.qnf")
    saved = ed.wait_file(path)
    at = saved.find(b"\\C(ab)")
    ed.check(at > 0, "the saved equation holds ab")
    other = os.path.join(os.path.dirname(path), "fence.qnf")
    with open(other, "wb") as f:
        f.write(saved[:at] + b"\\C(a)" + FENCE + b"\\C(b)" + saved[at + len(b"\\C(ab)"):])

    open_file(ed, other)
    text = ed.alert_text("the note of the unknown shapes")
    ed.check("kind 96" in text and "kind 97" in text and "held as the unknown shape" in text,
             f"the note says what was held: {text!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE)
    win = ed.wait_window(r"^fence\.qnf")
    ed.main_window = win
    ed.refocus()
    ed.check_equal(ed.equation(), "{aT0{{xyz}}b}", "the fence keeps its content between a and b")

    again = ed.save_in_format("again.qnf", magic=b"\\INFORMATION")
    back = ed.wait_file(again)
    ed.check(b"\\C(xyz)" in back and b"\\V(95)" in back, f"the saved file keeps the content: {back[-200:]!r}")
    ed.quit_discarding()
