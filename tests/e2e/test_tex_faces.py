"""Faces and sizes set through the Style and Size menus, character by character, come out of
Copy As Plain TeX with each character's own face and size, and the copied text pasted back (read
by the program's own TeX reader) gives every character the face and size it had."""
import re

from qnharness import Editor, formula_line, scenario

# The face codes of the equation's copied text: 1 plain, 2 bold, 4 italic.
FACES = {"1": "plain", "2": "bold", "4": "italic", "6": "bold italic", "": "plain"}


def looks(qnf):
    """Each letter of the copied equation with its face and its point size (when it has one)."""
    out = []
    for fields, letters in re.findall(r"\\C(?:\[([^\]]*)\])?\(([a-z]+)\)", qnf):
        parts = fields.split(",") if fields else []
        size = parts[6] if len(parts) > 6 else ""
        code = parts[7] if len(parts) > 7 else ""
        face = FACES.get(code, "face " + code)
        for letter in letters:
            out.append(f"{letter}:{face}" + (f"/{float(size):g}" if size else ""))
    return " ".join(out)


def select(ed, first, count):
    """Selects `count` characters from the `first` (0-based) of the line.  (The first Home ends a
    selection at its start, the second goes to the line's start.)"""
    ed.key("Home", "Home", *["Right"] * first, *["shift+Right"] * count)


@scenario
def run(ed: Editor):
    ed.start()
    ed.type_text("abcde")
    ed.check_equal(ed.equation(), "{abcde}", "abcde typed")

    ed.key("ctrl+a")
    ed.menu("Style", "Bold")
    select(ed, 1, 1)
    ed.menu("Style", "Plain")
    select(ed, 2, 2)
    ed.menu("Size", "Larger by 1 pt")
    select(ed, 3, 1)
    ed.menu("Size", "Smaller by 1 pt")
    ed.menu("Size", "Smaller by 1 pt")
    given = looks(ed.copy_and_read())
    ed.check_equal(given, "a:bold b:plain c:bold/13 d:bold/11 e:bold",
                   "bold a, plain b, bold c at 13 pt, bold d at 11 pt, bold e")

    tex = formula_line(ed.copy_as("Plain TeX"))
    minimal = formula_line(ed.copy_as("Plain TeX, Minimal"))

    # Read back: each text pasted over the whole equation.
    for what, text, expected in (("Plain TeX", tex, given),
                                 ("Plain TeX, Minimal", minimal, re.sub(r"/[0-9.]+", "", given))):
        ed.refocus()
        ed.key("ctrl+a")
        ed.offer_clipboard(text)
        ed.key("ctrl+v")
        back = looks(ed.copy_and_read())
        ed.check_equal(back, expected, f"the copied {what} text ({text}) pasted back")
    ed.quit_discarding()
