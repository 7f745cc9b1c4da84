"""Formulas pasted as LaTeX come out of Copy As "LaTeX without Quillnote Data" in the LaTeX that
KaTeX, Temml and MathJax read (\\text, \\boldsymbol; no \\mbox, no \\boldmath), with "\\mod" read as
the name mod and not a backslash, in a new window and in a reopened document.  A pasted array keeps
each column's alignment through the save, and a pasted "\\cancel" is a stroke that Copy As AsciiMath
writes as cancel."""
from qnharness import Editor, scenario


FORMULA = "\\boldsymbol{\\sigma}+\\text{if }k\\mod m"
ARRAY = "\\begin{array}{rl}a&b\\\\cc&d\\end{array}"


def check_bare(ed, what):
    bare = ed.copy_as_then_end("LaTeX without Quillnote Data")
    for part in ("\\boldsymbol{\\sigma}", "\\text{if}", "mod"):
        ed.check(part in bare, f"{what}: Copy As LaTeX without Quillnote Data writes {part!r} (got {bare!r})")
    for absent in ("\\mbox", "\\boldmath", "backslash"):
        ed.check(absent not in bare, f"{what}: Copy As LaTeX without Quillnote Data has no {absent!r} (got {bare!r})")


@scenario
def run(ed: Editor):
    ed.start()
    ed.paste_replacing(FORMULA)
    check_bare(ed, FORMULA)

    ed.paste_replacing(ARRAY)
    ed.key("End")
    path = ed.save_as("bare.qnf")
    ed.wait_file(path)
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")
    ed.start(path, title=r"bare\.qnf")
    latex = ed.copy_as_then_end("AMS LaTeX")
    ed.check("\\begin{array}{rl}" in latex, f"the reopened array keeps its columns' alignments (got {latex!r})")

    ed.paste_replacing(FORMULA)
    check_bare(ed, "the second paste, in the reopened document")

    ed.paste_replacing("\\cancel{x}+y")
    ascii_text = ed.copy_as_then_end("AsciiMath")
    ed.check("cancel(x)" in ascii_text.replace(" ", ""), f"\\cancel{{x}} is a stroke in AsciiMath (got {ascii_text!r})")
