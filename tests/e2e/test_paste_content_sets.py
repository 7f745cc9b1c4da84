"""Content MathML of set relations pasted from another program (Edit > Paste) keeps each
operator's sign: a set difference comes in as the set-minus sign, "not a subset" as the
subset-or-equal sign struck through and "not a proper subset" as the subset sign struck through,
with no question mark standing in for any of them; LaTeX copied from the pasted equation says
the same relation."""
import re

from qnharness import CLIPBOARD_QNF, Editor, formula_line, qnf_content, scenario

# Operator, the symbol the pasted equation holds between A and B, and LaTeX's command for it.
OPERATORS = (
    ("setdiff", "414", "\\setminus"),
    ("notsubset", "329", "\\nsubseteq"),
    ("notprsubset", "557", "\\not\\subset"),
)


@scenario
def run(ed: Editor):
    ed.start()
    for name, symbol, latex in OPERATORS:
        ed.key("ctrl+a", "Delete")
        mathml = (f'<math xmlns="http://www.w3.org/1998/Math/MathML"><apply><{name}/>'
                  "<ci>A</ci><ci>B</ci></apply></math>")
        ed.offer_clipboard(mathml.encode("utf-8"), "UTF8_STRING")
        ed.key("ctrl+v")
        content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
        ed.key("End")
        ed.check(f"\\C(A)\\S({symbol})\\C(B)" in content and "(?)" not in content,
                 f"{name} pastes as A, symbol {symbol}, B: {content!r}")
        line = formula_line(ed.copy_as_then_end("LaTeX"))
        ed.check(latex in line,
                 f"{name} copies as LaTeX with {latex}: {line!r}")

    # An intersection over i = 1 to n: the limits stand under and over the sign (a box with
    # under- and overscript: the sign, "i = 1" under it, n over it), the body after it.
    ed.key("ctrl+a", "Delete")
    ed.offer_clipboard(b'<math xmlns="http://www.w3.org/1998/Math/MathML"><apply><intersect/>'
                       b"<bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit>"
                       b"<ci>A</ci></apply></math>", "UTF8_STRING")
    ed.key("ctrl+v")
    content = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    ed.check(re.search(r"\\T(\[[^]]*\])?\(21\)\{\\B\{\\S\(128\)\}\\B\{\\C\(i\)\\S\(187\)\\C\(1\)\}\\B\{\\C\(n\)\}\}\\C\(A\)",
                       content) is not None,
             f"the intersection pastes with i = 1 under the sign and n over it, then A: {content!r}")
