"""File > Revert on a document kept in a kind that opening converts (AsciiMath in a .txt file, an
SVG picture with the equation inside, LaTeX saved with the equation's own data) reads the file again as opening does: the changes go and the
equation from the file comes back, rather than "The file could not be opened…" and the changes
kept."""
import os

from qnharness import Editor, scenario

ALERT = r"^Quillnote Deskmate$"


def revert(ed: Editor, what):
    ed.menu("File", "Revert")
    ed.check("read the file again" in ed.alert_text(what + ": the question before Revert"),
             what + ": Revert asks first")
    ed.key("Return")
    ed.refocus()


@scenario
def run(ed: Editor):
    source = os.path.join(ed.home, "sum.txt")
    with open(source, "w") as f:
        f.write("x^2+1")
    ed.start(source, title=r"^sum\.txt")
    ed.check_equal(ed.equation(), "{xT17{{2}}+1}", "the AsciiMath file opens")
    ed.type_text("z")
    revert(ed, "AsciiMath")
    ed.check_equal(ed.equation(), "{xT17{{2}}+1}", "Revert gives the AsciiMath file's equation back")
    ed.check(not ed.windows(ALERT), "no alert after the Revert of the AsciiMath file")

    ed.key("ctrl+a", "Delete")
    ed.type_text("ab")
    ed.save_as("ab.svg", keys=("ctrl+shift+s",))
    ed.type_text("z")
    revert(ed, "SVG")
    ed.check_equal(ed.equation(), "{ab}", "Revert gives the SVG file's equation back")
    ed.check(not ed.windows(ALERT), "no alert after the Revert of the SVG file")

    ed.key("ctrl+a", "Delete")
    ed.type_text("cd")
    ed.save_as("cd.tex", keys=("ctrl+shift+s",))
    ed.type_text("z")
    revert(ed, "LaTeX")
    ed.check_equal(ed.equation(), "{cd}", "Revert gives the LaTeX file's equation back")
    ed.check(not ed.windows(ALERT), "no alert after the Revert of the LaTeX file")
