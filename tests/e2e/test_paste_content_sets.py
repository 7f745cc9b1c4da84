"""Content MathML pasted from another program (Edit > Paste) keeps what it says: a set difference
comes in as the set-minus sign, "not a subset" as the subset-or-equal sign struck through and
"not a proper subset" as the subset sign struck through, with no question mark standing in for
any of them, and LaTeX copied from the pasted equation says the same relation; an intersection
over i = 1 to n has i = 1 under the sign and n over it; an integral over x and y is a double
integral ending in dx dy; the number of elements of a set A is |A|."""
import re

from qnharness import CLIPBOARD_QNF, Editor, formula_line, qnf_content, scenario

# Operator, the symbol the pasted equation holds between A and B, and LaTeX's command for it.
OPERATORS = (
    ("setdiff", "414", "\\setminus"),
    ("notsubset", "329", "\\nsubseteq"),
    ("notprsubset", "557", "\\not\\subset"),
)


def paste(ed, content):
    """Empties the equation, pastes content MathML as text and answers the pasted QNF content."""
    ed.key("ctrl+a", "Delete")
    mathml = f'<math xmlns="http://www.w3.org/1998/Math/MathML">{content}</math>'
    ed.offer_clipboard(mathml.encode("utf-8"), "UTF8_STRING")
    ed.key("ctrl+v")
    pasted = qnf_content(ed.copy_and_read(CLIPBOARD_QNF))
    ed.key("End")
    return pasted


@scenario
def run(ed: Editor):
    ed.start()
    for name, symbol, latex in OPERATORS:
        content = paste(ed, f"<apply><{name}/><ci>A</ci><ci>B</ci></apply>")
        ed.check(f"\\C(A)\\S({symbol})\\C(B)" in content and "(?)" not in content,
                 f"{name} pastes as A, symbol {symbol}, B: {content!r}")
        line = formula_line(ed.copy_as_then_end("LaTeX"))
        ed.check(latex in line, f"{name} copies as LaTeX with {latex}: {line!r}")

    # An intersection over i = 1 to n: the limits stand under and over the sign (a box with
    # under- and overscript: the sign, "i = 1" under it, n over it), the body after it.
    content = paste(ed, "<apply><intersect/><bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit>"
                        "<uplimit><ci>n</ci></uplimit><ci>A</ci></apply>")
    ed.check(re.search(r"\\T(\[[^]]*\])?\(21\)\{\\B\{\\S\(128\)\}\\B\{\\C\(i\)\\S\(187\)\\C\(1\)\}\\B\{\\C\(n\)\}\}\\C\(A\)",
                       content) is not None,
             f"the intersection pastes with i = 1 under the sign and n over it, then A: {content!r}")

    # An integral over x and y: a double integral sign (an integral of two signs) over f dx dy.
    content = paste(ed, "<apply><int/><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>")
    integral = re.search(r"\\T(\[[^]]*\])?\(30[^)]*\)\{\\B\{(.*)\}\\I(\[[^]]*\])?\(0,2\)\}", content)
    integrand = "".join(re.findall(r"\\C\(([^)]*)\)", integral.group(2))) if integral else None
    ed.check(integrand == "fdxdy", f"the integral over x and y pastes as a double integral of f dx dy: {content!r}")

    # A set given as an operand is its name: the number of elements of A is |A|.
    content = paste(ed, '<apply><card/><ci type="set">A</ci></apply>')
    ed.check("\\C(A)" in content and "\\S(226)" not in content,
             f"the number of elements of the set A pastes as |A|, with no element-of sign: {content!r}")
