"""A saved equation file cut short (its last 400 bytes gone), opened by File > Open: its window
opens with what could be read, a beginning of the equation, after one note that says the file is
damaged and ends too soon; no alert of a damaged text before it and none that the file could not be
opened.  The damaged file is left as it was: Save asks where."""
import os

from missing_fonts_steps import open_file
from qnharness import ALERT_TITLE, Editor, scenario

WORK = "ab+cd+" * 40 + "ef"


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text(WORK)
    whole = ed.equation()
    path = ed.save_as("work.qnf")
    saved = ed.wait_file(path)
    content = saved.find(b"\\CONTENT")
    ed.check(content > 0 and len(saved) - content > 800, f"the saved equation is long: {len(saved)} bytes")
    cut = os.path.join(os.path.dirname(path), "cut.qnf")
    with open(cut, "wb") as f:
        f.write(saved[:-400])

    open_file(ed, cut)

    text = ed.alert_text("the note of the cut file")
    ed.check("cut.qnf" in text and "is damaged: it ends too soon" in text, f"the note says what happened: {text!r}")
    ed.check("could not be opened" not in text and "The rest of the text is read" not in text,
             f"the note is the one about what was read: {text!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE)
    win = ed.wait_window(r"^cut\.qnf")
    ed.check_equal(ed.windows(ALERT_TITLE), [], "one alert, not two")
    ed.main_window = win
    ed.refocus()
    shown = ed.equation()
    ed.check(len(shown) > len(whole) // 3 and whole.startswith(shown.rstrip("}")),
             f"the window holds a beginning of the work: {shown!r} of {whole!r}")
    ed.check_equal(ed.windows(ALERT_TITLE), [], "no alert after the window opened")

    # The damaged file stays as it was: Save asks where.
    ed.key("ctrl+s")
    save = ed.wait_window(r"^Save")
    ed.focus(save)
    ed.key("Escape")
    ed.wait_no_window(r"^Save")
    with open(cut, "rb") as f:
        ed.check_equal(f.read(), saved[:-400], "the damaged file is left as it was")
    ed.refocus()
    ed.quit_discarding()
