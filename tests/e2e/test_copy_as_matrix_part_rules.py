"""Copy As LaTeX of a matrix whose rules cover part of a row and part of a column (as the matrix
dialog draws them by dragging over some cells): each rule is written across the whole table, as
Copy As MathML writes it, and the copy warns that it was; before, a rule that left out the first
row or column was dropped."""
import os
import re

from qnharness import Editor, scenario

# a b c over d e f; a rule under b and c, one right of e (between e and f).
DOCUMENT = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Mac v9.33)\r}\r\r\\SETTING\r{\r"
            "\\STYLE(0,Times, 0)\r\\STYLE(1,Times, 0)\r\\STYLE(2,Times Italic, 0)\r"
            "\\STYLE(3,Symbol Italic, 0)\r\\STYLE(4,Symbol, 0)\r\\STYLE(5,Times Bold, 0)\r"
            "\\STYLE(6,Times, 0)\r\\STYLE(7,Times, 0)\r\\STYLE(8,Courier, 0)\r\\STYLE(9,Monaco, 0)\r"
            "\\STYLE(10,Times, 0)\r\\SIZE(0,2,12)\r\\SIZE(1,1,58)\r\\SIZE(2,1,42)\r}\r\r"
            "\\CONTENT\r{\r\\B{\\T(47,2,3,1,1){\\HL(23,0,1,2)\\VL(22,1,1,1)"
            "\\R(1,1){\\B{\\C(a)}\\B{\\C(d)}}\\R(1,1){\\B{\\C(b)}\\B{\\C(e)}}\\R(1,1){\\B{\\C(c)}\\B{\\C(f)}}}}\r}\r")


@scenario
def run(ed: Editor):
    path = os.path.join(ed.documents, "rules.qnf")
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(DOCUMENT)
    ed.start(path, title=r"rules")
    latex = ed.copy_as("LaTeX without Quillnote Data", warned=True)
    ed.key("End")
    ed.check(re.search(r"\\begin\{array\}(\[t\])?\{cc\|c\}", latex) is not None,
             f"the rule right of the second column, drawn beside its second row only, is a rule (got {latex!r})")
    ed.check("\\\\\\hline" in latex,
             f"the rule under the first row, drawn under its last two cells only, is a rule (got {latex!r})")
    mathml = ed.copy_as("MathML")
    ed.key("End")
    ed.check('columnlines="none solid"' in mathml and 'rowlines="solid"' in mathml,
             "Copy As MathML writes the same two rules")
    ed.quit_discarding()
