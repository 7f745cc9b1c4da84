"""Opening a document of an older format version with the version warning on: the alert names the
document by the title it was saved with (a name beyond ASCII, café€.qnf, as its characters), or
by the file's name when its text carries no title."""
import os
import re

from missing_fonts_steps import toggle_option
from qnharness import Editor, ScenarioFailure, keyboard_with_characters, scenario, wait_for

# The Options tab's "Warn about equations saved by other format versions" box in the preferences
# dialog.
WARN_OTHER_VERSIONS = (60, 123)

FORMAT_ALERT = r"^Format Version$"

# The name's letters beyond ASCII on keys of the numeric keypad, as a keyboard layout would put
# them: typed as keys of the keyboard map the editor read at its start, not through a key that
# xdotool maps to them on the fly (which the editor may not have seen when the key comes).
WIDE = "é€"
KEYS = ("KP7", "KP8")


def type_path(ed, text):
    """Types text: its ASCII runs as text, each other character by the key that carries it."""
    for part in re.split("([%s])" % WIDE, text):
        if len(part) == 1 and part in WIDE:
            ed.key("U%04X" % ord(part))
        elif part:
            ed.type_text(part)


@scenario
def run(ed: Editor):
    ed.start_x()
    keyboard_with_characters(ed, KEYS, WIDE)
    ed.start()
    ed.type_text("x")
    base = ed.wait_file(ed.save_as("base.qnf"))
    older = re.sub(rb"\\VERSION\([^)]*\)", rb"\\VERSION(7, 1, 0)", base)
    folder = os.path.dirname(ed.find_file("base.qnf"))
    # The title as the editor writes a window's title: its UTF-8.
    named = "café€.qnf"
    files = {
        named: re.sub(rb"\\TITLE\([^)]*\)", b"\\\\TITLE(" + named.encode("utf-8") + b")", older),
        "untitled one.qnf": re.sub(rb"\\TITLE\([^)]*\)\r", b"", older),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    toggle_option(ed, WARN_OTHER_VERSIONS)

    for name in files:
        # File > Open with the file's whole path; the alert comes as the file opens (on a busy
        # machine while the Open dialog is still going), so it is answered before the dialog is
        # waited for.
        ed.refocus()
        ed.key("ctrl+o")
        dlg = ed.wait_window(r"^Open$")
        for attempt in range(2):
            # The dialog's name field may not have the keyboard yet when it first shows: a path
            # that did not reach it is typed again, as a user would.
            ed.focus(dlg)
            ed.key("ctrl+a")
            type_path(ed, '"%s"' % os.path.join(folder, name))
            ed.key("Return")
            try:
                wait_for(lambda: ed.windows(FORMAT_ALERT) or dlg not in ed.windows(),
                         f"the file {name} to be taken", 15)
                break
            except ScenarioFailure:
                if attempt == 1:
                    raise
        text = ed.alert_text(f"the format alert of {name}", title=FORMAT_ALERT)
        document = next((line for line in text.splitlines() if line.startswith("Document:")), "")
        ed.check_equal(document, "Document: " + name, f"the alert names {name}")
        ed.key("Return")
        ed.wait_no_window(FORMAT_ALERT)
        ed.wait_no_window(r"^Open$")
        ed.wait_window("^" + re.escape(name))
    ed.quit_discarding()
