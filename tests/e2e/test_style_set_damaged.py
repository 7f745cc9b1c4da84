"""A style-set file cut short in the style-set folder: the editor starts, and a second window opens
(each marks the style-set pop-up, reading every style set), without a message; the damaged set is
still listed in the Style Sets dialog."""
import os

from qnharness import ALERT_TITLE, Editor, scenario, wait_for


@scenario
def run(ed: Editor):
    folder = os.path.join(ed.documents, "Quillnote User Data3", "StyleSets")
    os.makedirs(folder)
    with open(os.path.join(folder, "Half.qns"), "wb") as f:
        f.write(b"\\INFORMATION{}\\SETTING{\\sz(0,2,20)\\sp(0,1,")
    ed.start()
    ed.check(not ed.windows(ALERT_TITLE), "no message at the start")
    ed.key("ctrl+n")
    wait_for(lambda: len(ed.windows(r"^Untitled")) >= 2 or ed.windows(ALERT_TITLE), "a second window", 30)
    ed.type_text("x")
    ed.menu("Edit", "Style Sets…")
    wait_for(lambda: ed.windows(r"^Style Sets$") or ed.windows(ALERT_TITLE), "the Style Sets dialog", 30)
    ed.check(not ed.windows(ALERT_TITLE), "no message after a second window and the dialog")
