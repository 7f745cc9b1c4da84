"""Scripts pasted on a group or on nothing keep their base: {AB}^{-1}, the nuclide
\\alpha+{}^{4}_{2}\\mathrm{He} and the staggered index T^{\\mu}{}_{\\nu}x^{\\nu} pasted as LaTeX, saved
and reopened, come out of Copy As LaTeX, MathML and AsciiMath with the inverse on the whole group AB,
the nuclide's numbers before the whole symbol He (not on B, on the plus sign or on H alone), and nu
staggered after mu on T, not before x; the window draws them as before.  The pastes add no colour to
the document's colours."""
import re

from qnharness import CLIPBOARD_QNF, Editor, formula_line, qnf_content, scenario


@scenario
def run(ed: Editor):
    ed.start()
    # Between dollar signs: without a backslash "{AB}^{-1}" is AsciiMath, braces and all.
    for text in ("${AB}^{-1}$", "$\\;\\alpha+{}^{4}_{2}\\mathrm{He}$", "$\\;T^{\\mu}{}_{\\nu}x^{\\nu}$"):
        ed.offer_clipboard(text.encode("utf-8"), "UTF8_STRING")
        ed.key("ctrl+v")
        ed.copy_and_read(CLIPBOARD_QNF)
        ed.key("End")

    path = ed.save_as("nuclide.qnf")
    whole = ed.wait_file(path).decode("mac_roman")
    # Neither formula holds a phantom: the pastes add no colour to the document (no white
    # "Color 128" that nothing uses).
    colours = re.findall(r"\\CLR\([^)]*\)", whole)
    ed.check(not any(c.startswith("\\CLR(128,") or ",65535,65535,65535," in c for c in colours),
             f"the pasted formulas add no colour to the document ({colours!r})")
    saved = qnf_content(whole)
    # The group is one full-size slot before its script; the nuclide's numbers a left-script template.
    ed.check(re.search(r"\\T\(58\)\{\\B[^{]*\{\\C\(AB\)\}\}\\T[^(]*\(17\)", saved) is not None,
             f"the saved equation keeps AB as the base of its script ({saved!r})")
    ed.check(re.search(r"\\S\(378\)\\T[^(]*\(18\)", saved) is not None,
             f"the saved equation keeps 4 and 2 as left scripts after the plus sign ({saved!r})")
    ed.key("ctrl+q")
    ed.check_equal(ed.wait_exit(), 0, "Quit after saving ends the editor without a question")

    ed.start(path, title=r"nuclide\.qnf")
    latex = formula_line(ed.copy_as("LaTeX")).replace(" ", "")
    ed.check("{AB}^{-1}" in latex, f"Copy As LaTeX sets the inverse on the whole group (got {latex!r})")
    ed.check("+{}_{2}^{4}{\\mathrm{He}}" in latex and "{+}" not in latex,
             f"Copy As LaTeX sets 4 and 2 before the whole He, not on the plus sign (got {latex!r})")
    ed.check("{T}^{\\mu}{}_{\\nu}{x}^{\\nu}" in latex,
             f"Copy As LaTeX keeps nu staggered after mu on T (got {latex!r})")
    mathml = re.sub(r"\s+", "", ed.copy_as("MathML"))
    ed.check(re.search(r"<msup><(mstyle|mrow)><mi>A</mi><mi>B</mi></(mstyle|mrow)>", mathml) is not None,
             f"Copy As MathML makes the group AB the base of the inverse (got {mathml[:300]!r})")
    ed.check("<mprescripts/><mn>2</mn><mn>4</mn>" in mathml and "<msubsup><mo>" not in mathml,
             f"Copy As MathML writes 4 and 2 as prescripts (got {mathml[:400]!r})")
    ed.check(re.search(r"<mmultiscripts>(<mstyle>|<mrow>)?<mi[^>]*>He</mi>", mathml) is not None,
             f"Copy As MathML makes the whole symbol He the base of the prescripts (got {mathml!r})")
    ed.check(re.search(r"<mmultiscripts><mi>T</mi><none/><mi>[^<]+</mi><mi>[^<]+</mi><none/></mmultiscripts>"
                       r"<msup><mi>x</mi>", mathml) is not None and "<mmultiscripts><mi>x</mi>" not in mathml,
             f"Copy As MathML writes nu as T's second script, not as x's prescript (got {mathml!r})")
    # AsciiMath has no upright letter: H and e are written as text, with a warning that says so.
    ascii_text = ed.copy_as("AsciiMath", warned=True)
    ed.check("{: AB :}^( - 1)" in ascii_text and '{::}_2^4{: "He" :}' in ascii_text,
             f"Copy As AsciiMath groups AB under its script and sets 4 and 2 before He (got {ascii_text!r})")
    ed.check("T ^( mu ){::}_( nu ) x ^( nu )" in ascii_text,
             f"Copy As AsciiMath keeps nu staggered after mu (got {ascii_text!r})")
    ed.key("End")
    ed.screenshot()
