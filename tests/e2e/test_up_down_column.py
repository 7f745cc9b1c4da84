"""Up and Down keep the column the caret started in: through a short line and on, the caret comes
back under the place it left, not under the end of the short line it passed, both ways; a move
along the line (End) sets the column afresh."""
from qnharness import Editor, scenario

# Keys after three lines abcdef / x / abcdef are typed (the caret at the end of the last), and
# the equation after Q is typed where the keys leave the caret.
CASES = [
    ("Left Left, Up Up", ("Left", "Left", "Up", "Up"), r"\M(3,0){{abcdQef}{x}{abcdef}}"),
    ("ctrl+Up, Right Right, Down Down", ("ctrl+Up", "Right", "Right", "Down", "Down"),
     r"\M(3,0){{abcdef}{x}{abQcdef}}"),
    ("ctrl+Home, Right Right Right, Down Down", ("ctrl+Home", "Right", "Right", "Right", "Down", "Down"),
     r"\M(3,0){{abcdef}{x}{abcQdef}}"),
    # End on the short line sets the column to its end: Up goes there on the first line.
    ("Up, End, Up", ("Up", "End", "Up"), r"\M(3,0){{aQbcdef}{x}{abcdef}}"),
]


@scenario
def run(ed: Editor):
    ed.start()
    for what, keys, expected in CASES:
        ed.key("ctrl+a", "Delete")
        ed.type_text("abcdef")
        ed.key("Return")
        ed.type_text("x")
        ed.key("Return")
        ed.type_text("abcdef")
        ed.check_equal(ed.equation(), r"\M(3,0){{abcdef}{x}{abcdef}}", "three lines typed")
        ed.key("End", *keys)
        ed.type_text("Q")
        ed.check_equal(ed.equation(), expected, f"{what}, then Q")
    ed.quit_discarding()
