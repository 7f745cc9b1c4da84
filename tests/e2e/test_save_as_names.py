"""Save As: the name follows the file type picked in the list: a name without an extension gets
the type's, a short tail after a dot stays part of the name, an extension is swapped; MathML is
proposed as .html while its HTML header is on (as it is at first); and the name pattern, picked
after another type, is given that type's extension, so that the file is written in the type
picked."""
import os

from qnharness import CLIPBOARD_TEXT, Editor, scenario, wait_for


def shown_name(ed):
    """The Save dialog's name field (the keyboard is in it), read through a copy."""
    # The keys are pressed again while no copy came: on a busy machine the field may take them
    # before the focus has come to it.
    return ed.copy_and_read(CLIPBOARD_TEXT, keys=("ctrl+a", "ctrl+c"), timeout=20, attempts=3).strip()


def open_save_as(ed):
    ed.key("ctrl+shift+s")
    dlg = ed.wait_window(r"^Save")
    ed.focus(dlg)
    return dlg


def close_save_as(ed):
    ed.key("Escape")
    ed.wait_no_window(r"^Save")
    ed.refocus()


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("x+1")
    # The list of a new document: QNF, then the two PICT items, ... MathML is the 12th.
    to_pict, to_mathml = 1, 11
    cases = [
        # name typed, Down presses in the file-type list, the name shown after them
        ("noext", to_pict, "noext.pict"),
        ("x.ab", to_pict, "x.ab.pict"),
        ("my.formula", to_pict, "my.pict"),
        ("m", to_mathml, "m.html"),
        ("n.qnf", to_mathml, "n.html"),
    ]
    for typed, downs, expected in cases:
        open_save_as(ed)
        ed.key("ctrl+a")
        ed.type_text(typed)
        ed.key("Tab", *["Down"] * downs, "shift+Tab")
        ed.check_equal(shown_name(ed), expected, f"{typed} after {downs} steps down the file types")
        close_save_as(ed)

    # A MathML document now (the name's extension asks for MathML).
    before = set(ed.files())
    open_save_as(ed)
    ed.key("ctrl+a")
    ed.type_text("e.xml")
    ed.key("Return")
    made = wait_for(lambda: sorted(set(ed.files()) - before), "the MathML file")
    ed.wait_file(made[0])
    ed.wait_no_window(r"^Save")
    ed.refocus()

    # Its Save As lists MathML first; SVG is eighth.  SVG picked, then the name pattern.
    before = set(ed.files())
    open_save_as(ed)
    ed.key("Tab", "Home", *["Down"] * 7, "shift+Tab")
    ed.check(shown_name(ed).endswith(".svg"), "the name takes SVG's extension")
    ed.key("alt+p", "alt+n")  # the name pattern, then back to the name field
    patterned = wait_for(lambda: (lambda n: n if n != "e.svg" else None)(shown_name(ed)), "the pattern's name")
    ed.check(patterned.endswith(".svg"), f"the pattern's name takes SVG's extension ({patterned})")
    ed.key("Return")
    made = wait_for(lambda: sorted(set(ed.files()) - before), "the file saved under the name pattern")
    data = ed.wait_file(made[0])
    ed.wait_no_window(r"^Save")
    ed.refocus()
    name = os.path.basename(made[0])
    ed.check(name.endswith(".svg"), f"the pattern's name takes the picked type's extension ({name})")
    ed.check(b"<svg" in data and b"<html" not in data, f"{name} holds SVG ({data[:40]!r})")
