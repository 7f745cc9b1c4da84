"""An equation too wide for a bitmap (8,000 letters, over 40,000 pt): Copy offers the pictures it
can make and asks nothing; no bitmap is offered (a program that pastes takes another flavour
instead of being refused), while the SVG comes whole when asked for; and Ctrl+Q pressed at once
after Ctrl+C quits."""
import os

from qnharness import CLIPBOARD_PNG, CLIPBOARD_QNF, Editor, scenario, wait_for

ALERT = r"^Quillnote Deskmate$"
LETTERS = 8000


@scenario
def run(ed: Editor):
    path = os.path.join(ed.home, "wide.qnf")
    with open(path, "w") as f:
        f.write("\\INFORMATION\r{\r\\VERSION(7, 2, 1)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{"
                + "\\C(x)" * LETTERS + "}\r}\r")
    ed.start(path, title=r"^wide")

    # The copy offers its pictures, and no alert asks anything.
    before = ed.copy_stamp()
    ed.key("ctrl+a", "ctrl+c")
    ed.wait_copy(before, CLIPBOARD_QNF, "the copy of the wide equation", timeout=300)
    targets = ed.clipboard_targets()
    ed.check("image/svg+xml" in targets, f"the SVG is offered: {targets}")
    ed.check(CLIPBOARD_PNG not in targets and "image/jpeg" not in targets,
             f"no bitmap that could not be made is offered: {targets}")
    ed.check(not ed.windows(ALERT), "the copy asks nothing")
    # The SVG is drawn when asked for, whole.
    svg = ed.clipboard("image/svg+xml")
    ed.check(b"<svg" in svg[:1000] and svg.rstrip().endswith(b"</svg>"), f"a whole SVG: {len(svg)} bytes")
    ed.screenshot("copied.png")

    # Quit typed right behind the copy quits once the copy is done.
    ed.key("ctrl+a", "ctrl+c", "ctrl+q")
    ed.check_equal(ed.wait_exit(timeout=300), 0, "Ctrl+Q quits")
