"""Ctrl with Page Up, Page Down, Home and End moves the caret to the top or the bottom of a
two-line equation and inserts nothing: Ctrl+Page Up and Ctrl+Home go to the start of the first
line, Ctrl+Page Down and Ctrl+End to the end of the last.  Before, Ctrl+Page Up started the
Ctrl+K symbol sequence and Ctrl+Page Down inserted the template of Ctrl+L, as if their own
character codes were letters typed with Control.
These Ctrl moves keep the column that Up and Down aim at, as Up and Down do: after Ctrl+End
from the middle of the first line, Up goes back to that column, not to the end of the line."""
from qnharness import Editor, scenario

TWO_LINES = "\\M(3,0){{ab}{cd}}"
THREE_LINES = "\\M(3,0){{abcdef}{a}{abcdef}}"


def after(ed, lines, start, key, then=()):
    """Types the lines with Return between them, puts the caret with the start keys, presses
    key and then the keys after it, types Q; the equation's shape."""
    ed.key("ctrl+a", "Delete")
    for n, line in enumerate(lines):
        if n:
            ed.key("Return")
        ed.type_text(line)
    ed.key(*start, key, *then)
    ed.type_text("Q")
    return ed.equation()


@scenario
def run(ed: Editor):
    ed.start()
    two = ("ab", "cd")
    # (the keys that place the caret first, the key, the equation after Q is typed)
    cases = [
        ((), "ctrl+Prior", TWO_LINES.replace("ab", "Qab")),
        ((), "ctrl+Home", TWO_LINES.replace("ab", "Qab")),
        (("Up", "Home"), "ctrl+Next", TWO_LINES.replace("cd", "cdQ")),
        (("Up", "Home"), "ctrl+End", TWO_LINES.replace("cd", "cdQ")),
    ]
    for start, key, expected in cases:
        ed.check_equal(after(ed, two, start, key), expected, f"{' '.join(start)} {key} then Q")
    ed.check_equal(after(ed, two, (), "Home").replace("Q", ""), TWO_LINES, "the equation typed")
    # The caret after abcd of the first line; the Ctrl move, then Up twice.
    three = ("abcdef", "a", "abcdef")
    column = ("ctrl+Home", "Right", "Right", "Right", "Right")
    back = THREE_LINES.replace("abcdef", "abcdQef", 1)
    for key in ("ctrl+End", "ctrl+Next", "ctrl+Down"):
        ed.check_equal(after(ed, three, column, key, ("Up", "Up")), back, f"{key}, Up, Up: the column kept")
    ed.check_equal(after(ed, three, column, "End", ("Down", "Down")), THREE_LINES.replace("abcdef}}", "abcdefQ}}"),
                   "End, Down, Down: End sets the column")
    ed.quit_discarding()
