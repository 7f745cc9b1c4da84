"""White copied from the colour window's application list into the document, the document's White
then edited to a grey with Edit…, and the application's White (still the chosen row) clicked again:
the arrow copies it once more, and the saved QNF holds the edited White and, under a new
identifier, the application's White."""
import re

from qnharness import Editor, scenario, wait_for

# Points of the colour window (its layout): rows of the two lists, the arrow to the document, Edit….
APPLICATION_ROW_X, DOCUMENT_ROW_X, FIRST_ROW_Y, ROW_HEIGHT = 70, 241, 28, 16
TO_DOCUMENT = (155, 72)
EDIT = (115, 267)
# Points of the colour dialog: the Gray format's ink field, OK.
INK_FIELD = (125, 94)
DIALOG_OK = (421, 289)


def row(k):
    return FIRST_ROW_Y + ROW_HEIGHT * k


def colours(path):
    with open(path, "rb") as f:
        return re.findall(r"\\CLR\(([^)]*)\)", f.read().decode("utf-8", errors="replace"))


@scenario
def run(ed: Editor):
    ed.start()
    window = ed.wait_window(r"^Colors$")
    ed.refocus()
    ed.type_text("ab")
    ed.raise_window(window)
    ed.click(window, APPLICATION_ROW_X, row(1))        # White
    ed.click(window, *TO_DOCUMENT)
    ed.click(window, DOCUMENT_ROW_X, row(1))           # the document's White
    before = set(ed.windows())
    ed.click(window, *EDIT)
    dialog = wait_for(lambda: sorted(set(ed.windows()) - before) or None, "the colour dialog", 15)[-1]
    ed.focus(dialog)
    ed.click(dialog, *INK_FIELD)
    ed.key("ctrl+a")
    ed.type_text("25")
    ed.key("Tab")
    ed.click(dialog, *DIALOG_OK)
    ed.wait_no_window_id(dialog, 15)
    ed.refocus()
    path = ed.save_as("colours.qnf")
    ed.check(any(c.startswith("1,White,3,0,49151,") for c in colours(path)),
             f"the document's White is the edited grey ({colours(path)})")
    ed.raise_window(window)
    ed.click(window, APPLICATION_ROW_X, row(1))        # White again, the chosen row
    ed.click(window, *TO_DOCUMENT)
    ed.refocus()
    ed.key("ctrl+s")
    wait_for(lambda: len(colours(path)) == 3 or None, "the saved file to hold a third colour", 20)
    ed.check(any(c.startswith("128,White,3,0,65535,") for c in colours(path)),
             f"the application's White is copied again under a new identifier ({colours(path)})")
