"""File > Import TeX of a binomial, a grave accent and an \\atop, then Copy As: the binomial stands
with its first argument on top and \\atop stacks without a rule, as TeX sets them, and the grave is
the grave of the Accent palette and of LaTeX, which every export writes; a grave pasted as LaTeX
goes through Plain TeX as \\grave.  A tilde over a box and a decoration under one (the Bar
palette's) go through Plain TeX and Import TeX with their shapes."""
import os

from qnharness import CLIPBOARD_QNF, Editor, formula_line, scenario


@scenario
def run(ed: Editor):
    ed.start()
    path = os.path.join(ed.documents, "marks.tex")
    with open(path, "w", encoding="latin-1") as f:
        f.write("$$\\binom{n}{k}+\\grave c+{p\\atop q}$$\n")
    ed.import_tex(path)

    # The built relation's first slot is its base: k, with n set over it.
    shape = ed.equation()
    ed.check("T52{{k}{n}}" in shape, f"\\binom{{n}}{{k}} sets n over k ({shape})")
    ed.check("\\A(2,16){c}" in shape, f"\\grave c is the palette's grave over c ({shape})")
    ed.check("T52{{q}{p}}" in shape, f"p \\atop q stacks p over q ({shape})")
    latex = formula_line(ed.copy_as("LaTeX without Quillnote Data"))
    ed.refocus()
    ed.check("\\grave{c}" in latex, f"the imported grave is written in LaTeX ({latex})")
    ed.check("{n}\\atop{k}" in latex, f"the binomial is written n over k ({latex})")
    ed.check("{p}\\atop{q}" in latex, f"p \\atop q is written without a rule ({latex})")
    ed.check_equal(ed.plain_tex(), "$$\\left({\\buildrel{n}\\over{k}}\\right)+\\grave c+\\buildrel{p}\\over{q}$$",
                   "Plain TeX writes the relation built over its base and the grave")

    # A grave pasted as LaTeX (the palette's kind) through Plain TeX and back.
    ed.paste_replacing("\\grave{e}")
    ed.check_equal(ed.equation(), "{\\A(2,16){e}}", "the pasted grave")
    ed.check_equal(ed.plain_tex(), "$$\\grave e$$", "Plain TeX writes the grave over e, not a reversed prime")

    # A tilde over x and the Bar palette's under-shape 83 under y, as the editor copies them.
    qnf = ed.copy_and_read(CLIPBOARD_QNF)
    content = "\\B{\\T(46){\\B{\\C(x)}\\V(41)}\\T(45){\\B{\\C(y)}\\V(83)}}"
    at = qnf.index("\\CONTENT")
    ed.key("End")
    ed.paste_replacing(qnf[:at] + "\\CONTENT\r{\r" + content + "\r}\r", CLIPBOARD_QNF)
    ed.check_equal(ed.equation(), "{T46{{x}}T45{{y}}}", "the pasted decorations")
    tex = ed.plain_tex()
    ed.check("\\overtilde{x}" in tex and "\\undershape 83" in tex, f"Plain TeX names both decorations ({tex})")
    again = os.path.join(ed.documents, "decorations.tex")
    with open(again, "w", encoding="latin-1") as f:
        f.write(tex)
    ed.import_tex(again)
    ed.check_equal(ed.equation(), "{T46{{x}}T45{{y}}}", "the decorations read back from Plain TeX")
    back_qnf = ed.copy_and_read(CLIPBOARD_QNF)
    ed.check("\\V(41)" in back_qnf and "\\V(83)" in back_qnf, "both decorations keep their shapes")
    ed.stop()
