"""A MathML file whose row holds a labelled table row (mlabeledtr) outside any table, opened with
File > Open, and the same MathML pasted: the stray row's label and cell are left out, not joined to
the row around them, and one note names the element left out; the rest of the row (a and c) is
there."""
import os

from qnharness import ALERT_TITLE, Editor, scenario

MATHML = ("<math xmlns='http://www.w3.org/1998/Math/MathML'><mrow><mi>a</mi><mlabeledtr><mtd><mtext>(1)</mtext>"
          "</mtd><mtd><mi>b</mi></mtd></mlabeledtr><mi>c</mi></mrow></math>")


def note(ed, what):
    """Waits for the one note, copies its text, answers it; answers the text."""
    text = ed.alert_text(what)
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE, timeout=15)
    return text


@scenario
def run(ed: Editor):
    ed.start()
    path = os.path.join(ed.documents, "labelled.mml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(MATHML)
    ed.key("ctrl+o")
    dialog = ed.wait_window(r"^Open")
    ed.focus(dialog)
    ed.key("ctrl+a")
    ed.type_text(path)
    ed.key("Return")
    text = note(ed, "the note of the opened file")
    ed.check("mlabeledtr" in text, f"the note names the row left out: {text!r}")
    ed.main_window = ed.wait_window(r"labelled\.mml")
    ed.focus(ed.main_window)
    ed.check_equal(ed.windows(ALERT_TITLE), [], "one note, not two")
    ed.check_equal(ed.equation(), "{ac}", "the opened file holds a and c, nothing of the stray row")

    ed.paste_replacing(MATHML)
    text = note(ed, "the note of the paste")
    ed.check("mlabeledtr" in text, f"the paste's note names the row left out: {text!r}")
    ed.refocus()
    ed.check_equal(ed.windows(ALERT_TITLE), [], "one note for the paste")
    ed.check_equal(ed.equation(), "{ac}", "the pasted MathML gives a and c, nothing of the stray row")
    ed.quit_discarding()
