"""Save, Export and Save As with a typed name that ends in the extension of an offered format: the
file is written under the name typed, in that format, whatever type the chooser showed; a name
without an extension gets the shown type's."""
import os

from qnharness import Editor, scenario, wait_for


def save_typed(ed, ask, name):
    """Asks for the Save dialog (a key, or a menu path as a tuple), types `name` and confirms;
    answers the name of the file that appeared and its bytes."""
    before = set(ed.files())
    if isinstance(ask, tuple):
        ed.menu(*ask)
    else:
        ed.key(ask)
    ed.focus(ed.wait_window(r"^Save"))
    ed.key("ctrl+a")
    ed.type_text(name)
    ed.key("Return")
    made = wait_for(lambda: sorted(set(ed.files()) - before), f"a file saved for the name {name}")
    data = ed.wait_file(made[0])
    ed.wait_no_window(r"^Save")
    ed.refocus()
    return os.path.basename(made[0]), data


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x+1")
    cases = [
        # how the dialog is asked for, the name typed, the name written, what the file holds first
        ("ctrl+s", "exp.png", "exp.png", b"\x89PNG"),               # a new document: QNF shown
        (("File", "Export…"), "e.xml", "e.xml", b"<"),              # the document is a PNG now
        ("ctrl+shift+s", "back.qnf", "back.qnf", b"\\INFORMATION"),  # a MathML one now
        ("ctrl+shift+s", "plain", "plain.qnf", b"\\INFORMATION"),
    ]
    for ask, typed, written, starts in cases:
        name, data = save_typed(ed, ask, typed)
        ed.check_equal(name, written, f"the file saved for the typed name {typed}")
        ed.check(data.startswith(starts), f"{typed} is written in the format of its name ({data[:16]!r})")
        if written.endswith(".xml"):
            ed.check(b"<math" in data, f"{typed} holds MathML")
