"""The Size, Style and View menus act on the equation through the keyboard's way into the menu
bar (Alt and the underlined letters)."""
import re

from qnharness import Editor, scenario, wait_for

def run_fields(qnf):
    """The attribute fields of the character run "ab" in copied QNF."""
    m = re.search(r"\\C\[([^\]]*)\]\(ab\)", qnf)
    return m.group(1).split(",") if m else []


def steady_width(ed, win, what, accept=lambda width: True):
    """The equation's ink width once two looks in a row agree and accept() takes it: a picture
    taken while the view is being redrawn is not the one it rests at."""
    last = [None]

    def look():
        width = ed.ink_width(win)
        agreed = width and width == last[0]
        last[0] = width
        return agreed and accept(width) and width
    return wait_for(look, what)


@scenario
def run(ed: Editor):
    win = ed.start()
    ed.type_text("ab")
    # Measured once both keys are handled (the copy comes after them) and the picture is steady.
    ed.check_equal(ed.equation(), "{ab}", "ab typed")
    ed.key("Home")
    steady_width(ed, win, "ab drawn")

    ed.key("ctrl+a")
    ed.menu("Size", "Larger by 1 pt")
    fields = run_fields(ed.copy_and_read())
    ed.check(len(fields) > 6 and fields[6] == "13", f"Size > Larger by 1 pt makes ab 13 pt: {fields}")
    ed.key("ctrl+a")
    ed.menu("Style", "Text")
    fields = run_fields(ed.copy_and_read())
    ed.check(len(fields) > 3 and fields[3] == "7", f"Style > Text gives ab the text style: {fields}")
    ed.key("End")
    # The 13 pt text-style ab at 300 %, as it rests.
    at300 = steady_width(ed, win, "ab at 13 pt in text style drawn")

    ed.menu("View", "200%")
    at200 = steady_width(ed, win, "the equation at 200 %", lambda width: width < at300)
    ed.check(at200 < at300, f"View > 200% draws smaller ({at300} -> {at200} pixels)")
    ed.menu("View", "Zoom In")
    steady_width(ed, win, "View > Zoom In to draw larger", lambda width: width > at200)
    ed.check(True, "View > Zoom In draws larger")
