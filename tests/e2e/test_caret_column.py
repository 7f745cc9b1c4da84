"""Up and Down keep the caret's column: from the middle of a long line, over a short line and on
to the next long line, the caret comes back to the same place across (as typed letters show),
both ways; a move along the line sets the column afresh."""
from qnharness import Editor, scenario


@scenario
def run(ed: Editor):
    ed.start()
    # Three lines: a long one, a short one, a long one.
    ed.type_text("abcdef")
    ed.key("Return")
    ed.type_text("x")
    ed.key("Return")
    ed.type_text("abcdef")
    ed.key("Left", "Left")          # after "abcd"
    ed.key("Up", "Up")              # over the short line
    ed.type_text("P")
    ed.check_equal(ed.equation(), r"\M(3,0){{abcdPef}{x}{abcdef}}",
                   "Up twice from after abcd passes the short line and comes to after abcd again")

    ed.key("ctrl+a", "Delete")
    ed.type_text("abcdef")
    ed.key("Return")
    ed.type_text("x")
    ed.key("Return")
    ed.type_text("abcdef")
    ed.key("ctrl+Home")             # the first line's start
    ed.key("Right", "Right", "Right")
    ed.key("Down", "Down")
    ed.type_text("Q")
    ed.check_equal(ed.equation(), r"\M(3,0){{abcdef}{x}{abcQdef}}",
                   "Down twice from after abc passes the short line and comes to after abc again")
    # A move along the line sets the column afresh: from after "x" on the short line.
    ed.key("Up", "End", "Up")
    ed.type_text("R")
    ed.check_equal(ed.equation(), r"\M(3,0){{aRbcdef}{x}{abcQdef}}",
                   "after End on the short line, Up goes to the column of the short line's end")
