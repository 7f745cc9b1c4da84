"""A pasted text keeps its signs and its letters, a pasted name stays whole and bold upright Greek
stays upright: \\text{a+b=c} and \\text{Učitel} pasted as LaTeX, sech x and bb alpha pasted as
AsciiMath, saved and reopened, come out of Copy As MathML, LaTeX and AsciiMath with each text one
text (not a+b=c split at its signs, not U, č and itel apart), sech as one name (not sec and h) and
alpha bold upright (not bold italic)."""
import re

from qnharness import CLIPBOARD_QNF, Editor, formula_line, qnf_content, scenario


@scenario
def run(ed: Editor):
    ed.start()
    # LaTeX between dollar signs; the others have no backslash and paste as AsciiMath.
    for text in ("$\\text{a+b=c}$", "$\\;\\text{Učitel}$", " sech x", " + bb alpha"):
        ed.offer_clipboard(text.encode("utf-8"), "UTF8_STRING")
        ed.key("ctrl+v")
        ed.copy_and_read(CLIPBOARD_QNF)
        ed.key("End")

    path = ed.save_as("signs.qnf")
    saved = qnf_content(ed.wait_file(path).decode("mac_roman"))
    ed.check(re.search(r"\\C(\[[^\]]*\])?\(a\+b=c\)", saved) is not None,
             f"the saved text keeps its signs as characters of the text ({saved!r})")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")

    ed.start(path, title=r"signs\.qnf")
    mathml = re.sub(r">\s+<", "><", ed.copy_as("MathML"))
    ed.check("<mtext>a+b=c</mtext>" in mathml, f"Copy As MathML writes the text as one text (got {mathml[:400]!r})")
    ed.check(re.search(r"<mtext>U(č|&#x10[dD];)itel</mtext>", mathml) is not None,
             f"Copy As MathML writes Učitel as one text (got {mathml[:400]!r})")
    ed.check("<mi>sech</mi>" in mathml and "<mi>sec</mi>" not in mathml,
             f"Copy As MathML writes sech as one name (got {mathml[:400]!r})")
    alpha = re.findall(r"<mi[^>]*>(?:α|&#x0*3[bB]1;|&alpha;)</mi>", mathml)
    ed.check(len(alpha) == 1 and 'mathvariant="bold"' in alpha[0],
             f"Copy As MathML writes alpha bold upright (got {alpha!r} in {mathml[-600:]!r})")
    latex = formula_line(ed.copy_as("LaTeX", warned=True))
    ed.check(re.search(r"\\(text|mbox)\{a\+b=c\}", latex) is not None and
             re.search(r"\\(text|mbox)\{Učitel\}", latex) is not None,
             f"Copy As LaTeX writes each text as one text (got {latex!r})")
    ed.check("\\operatorname{sech}" in latex and "\\mathbf{\\alpha}" in latex,
             f"Copy As LaTeX keeps sech whole and alpha bold upright (got {latex!r})")
    ascii_text = ed.copy_as("AsciiMath")
    ed.check('"a+b=c"' in ascii_text and '"Učitel"' in ascii_text and "sech x" in ascii_text
             and "bb alpha" in ascii_text,
             f"Copy As AsciiMath writes the texts whole, sech and bold alpha (got {ascii_text!r})")
    ed.key("End")
    ed.screenshot()
