"""Ctrl with Page Up, Page Down, Home and End moves the caret to the top or the bottom of a
two-line equation and inserts nothing: Ctrl+Page Up and Ctrl+Home go to the start of the first
line, Ctrl+Page Down and Ctrl+End to the end of the last.  Before, Ctrl+Page Up started the
Ctrl+K symbol sequence and Ctrl+Page Down inserted the template of Ctrl+L, as if their own
character codes were letters typed with Control."""
from qnharness import Editor, scenario

TWO_LINES = "\\M(3,0){{ab}{cd}}"


def after(ed, start, key):
    """Types ab, Return, cd, puts the caret with the start keys, presses key, types Q; the
    equation's shape."""
    ed.key("ctrl+a", "Delete")
    ed.type_text("ab")
    ed.key("Return")
    ed.type_text("cd")
    ed.key(*start, key)
    ed.type_text("Q")
    return ed.equation()


@scenario
def run(ed: Editor):
    ed.start()
    # (the keys that place the caret first, the key, the equation after Q is typed)
    cases = [
        ((), "ctrl+Prior", TWO_LINES.replace("ab", "Qab")),
        ((), "ctrl+Home", TWO_LINES.replace("ab", "Qab")),
        (("Up", "Home"), "ctrl+Next", TWO_LINES.replace("cd", "cdQ")),
        (("Up", "Home"), "ctrl+End", TWO_LINES.replace("cd", "cdQ")),
    ]
    for start, key, expected in cases:
        ed.check_equal(after(ed, start, key), expected, f"{' '.join(start)} {key} then Q")
    ed.check_equal(after(ed, (), "Home").replace("Q", ""), TWO_LINES, "the equation typed")
    ed.quit_discarding()
