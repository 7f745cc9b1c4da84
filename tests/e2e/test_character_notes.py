"""A character that an equation cannot hold (an emoji) is noted in the same words whatever brings
it in: a saved QNF file given one, opened on the command line, and LaTeX holding one, pasted into
the opened window, each show one note, and the two notes' lines on the character read alike."""
from qnharness import ALERT_TITLE, Editor, scenario


def note_line(text):
    """The line of a note that names the character."""
    return next((line.strip() for line in text.splitlines() if "U+1F600" in line), None)


def answer(ed, what):
    """The alert's text, then OK by its underlined letter (Alt+O); no alert follows it."""
    text = ed.alert_text(what)
    alert = ed.wait_window(ALERT_TITLE)
    ed.focus(alert)
    ed.key("alt+o")
    ed.wait_no_window_id(alert)
    ed.check_equal(ed.windows(ALERT_TITLE), [], f"one alert for {what}")
    return text


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x")
    path = ed.save_as("emoji.qnf")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving")
    with open(path, "rb") as f:
        saved = f.read()
    ed.check(b"\\C(x)" in saved, "the saved file holds x")
    with open(path, "wb") as f:
        f.write(saved.replace(b"\\C(x)", b"\\C(x)\\u(128512)", 1))

    # The note stands before the document's window shows.
    ed.start(path, title=ALERT_TITLE)
    opened = answer(ed, "the note of the opened file")
    ed.main_window = ed.wait_window(r"emoji\.qnf")
    ed.refocus()
    ed.key("End")
    ed.offer_clipboard("$$y+\U0001F600$$".encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    pasted = answer(ed, "the note of the pasted LaTeX")
    ed.check(note_line(opened) is not None, f"the opened file's note names U+1F600: {opened!r}")
    ed.check_equal(note_line(pasted), note_line(opened), "the pasted LaTeX's note on the character")
