"""The batch dialog's output pop-up while Word documents are read: "Same Format" chosen then goes
back to "QNF Document", as choosing Word documents does.  Seen in the files: the read format set
back to all readable files, a LaTeX file beside its source comes out as QNF, not as a LaTeX file
of its own name (which would be refused as a duplicate name)."""
import os
import re

import batch_dialog as bd
from qnharness import Editor, scenario

READ_FORMAT = (270, 66)
# The read pop-up's items (resources/layouts/1130.layout), dividers as "-".
READ_ITEMS = ["All Readable Files", "QNF Documents", "-", "Pictures", "EPS and PDF Files", "-",
              "MathML and SVG", "TeX and LaTeX", "AsciiMath", "Spoken Text", "-", "Word Documents"]


@scenario
def run(ed: Editor):
    src = os.path.join(ed.home, "Equations")
    os.makedirs(src)
    with open(os.path.join(src, "frac.tex"), "w", encoding="utf-8") as f:
        f.write("$$\\frac{a}{b}$$\n")
    ed.start()

    dlg = bd.open_dialog(ed)
    bd.add(ed, dlg, src)
    bd.choose(ed, dlg, READ_FORMAT, READ_ITEMS, "Word Documents")
    bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "Same Format")
    bd.choose(ed, dlg, READ_FORMAT, READ_ITEMS, "All Readable Files")
    log = bd.convert(ed, dlg, None)
    ed.check_equal(bd.counts(log), (1, 1), "the LaTeX file converted")
    ed.check(os.path.exists(os.path.join(src, "frac.qnf")), "frac.tex came out as frac.qnf")
    ed.check("Duplicate Filename" not in log, "no output aimed at its own source")
    with open(os.path.join(src, "frac.qnf"), encoding="latin-1") as f:
        qnf = f.read()
    ed.check(re.search(r"\\CONTENT", qnf) is not None, "frac.qnf is an equation document")
