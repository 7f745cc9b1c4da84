"""Edit > Style Sets…: Save Current… keeps the document's settings as a style set under the name
typed (a file in the user data folder's StyleSets folder) and the editor goes on; the same name in
other letters is refused with a note and nothing is written; Cancel closes the dialog and the
typing goes on in the document."""
import os

from qnharness import ALERT_TITLE, Editor, scenario, wait_for

# Points of the Style Sets dialog: its Save Current… button.
SAVE_CURRENT = (359, 117)


def save_current(ed, dialog, name):
    """Save Current… with a name typed into its name dialog and Return; answers the name dialog."""
    ed.focus(dialog)
    ed.click(dialog, *SAVE_CURRENT)
    named = ed.wait_window("Save Style Set")
    ed.focus(named)
    ed.type_text(name)
    ed.key("Return")
    return named


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("a+b")
    folder = os.path.join(ed.documents, "Quillnote User Data3", "StyleSets")

    ed.menu("Edit", "Style Sets…")
    dialog = ed.wait_window("^Style Sets$")
    named = save_current(ed, dialog, "Wide")
    wait_for(lambda: named not in ed.windows(), "the name dialog to close", 20)
    ed.check_equal(sorted(os.listdir(folder)), ["Wide.qns"], "Save Current… keeps the style set")
    with open(os.path.join(folder, "Wide.qns"), "rb") as f:
        ed.check(b"\\SSNAME(Wide)" in f.read(), "the style set's settings carry its name")
    ed.check(ed.running(), "the editor goes on after Save Current…")

    # The same name in capitals: a note, nothing written.
    named = save_current(ed, dialog, "WIDE")
    text = ed.alert_text("the name taken")
    ed.check("already exists" in text, f"the note says the name is taken: {text!r}")
    ed.key("Return")
    ed.wait_no_window(ALERT_TITLE)
    ed.focus(named)
    ed.key("Escape")
    wait_for(lambda: named not in ed.windows(), "the name dialog to close", 20)
    ed.check_equal(sorted(os.listdir(folder)), ["Wide.qns"], "a taken name writes nothing")

    ed.focus(dialog)
    ed.key("Escape")
    wait_for(lambda: dialog not in ed.windows(), "the Style Sets dialog to close", 20)
    ed.refocus()
    ed.key("End")
    ed.type_text("c")
    ed.check_equal(ed.equation(), "{a+bc}", "the typing goes on in the document")
    ed.quit_discarding()
