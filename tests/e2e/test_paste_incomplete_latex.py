"""LaTeX with a \\left that no \\right closes (\\left( x), pasted: it goes in as its text, and the
note says the command is incomplete and what it lacks, not that the command is unknown."""
from qnharness import ALERT_TITLE, Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    for text, command, missing in ((r"\left( x", r"\left", r"\right"), (r"$a\bigl[ b$", r"\bigl", r"\bigr")):
        ed.paste_replacing(text)
        note = ed.alert_text(f"the note of {text}")
        ed.check("The Command is incomplete, kept as its text : %s (missing %s)" % (command, missing) in note
                 and "not known" not in note, f"the note of {text!r} says what is wrong: {note!r}")
        ed.key("Return")
        ed.wait_no_window(ALERT_TITLE)
        ed.refocus()
        shown = ed.equation()
        ed.check(command[1:] in shown, f"{text!r} goes in as its text: {shown!r}")
    ed.quit_discarding()
