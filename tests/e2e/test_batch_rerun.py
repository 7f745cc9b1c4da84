"""Batch conversion run again into the same folder through the real dialog: with "keep existing"
off, a run with the name format converts every equation of the Word document again (its pictures
of the first run stay); a run under the same names names every equation in a duplicate error;
with "keep existing" on the older files move aside.  The log's counts always add up."""
import os
import re
import shutil

import batch_dialog as bd
from qnharness import Editor, scenario

QNF = ("\\INFORMATION\r{\r\\CREATOR(Quillnote Deskmate Zerizaz Mac v9.33)\r\\VERSION(7, 2, 1)\r}\r\r"
       "\\SETTING\r{\r\\FONT(0,Times)\r}\r\r\\CONTENT\r{\r\\B{\\C(x)\\C(+)\\C(1)}\r}\r")


@scenario
def run(ed: Editor):
    src = os.path.join(ed.home, "Equations")
    out = os.path.join(ed.home, "Converted")
    os.makedirs(src)
    os.makedirs(out)
    with open(os.path.join(src, "sum.qnf"), "w", encoding="latin-1", newline="") as f:
        f.write(QNF)
    shutil.copy(os.path.join(ed.source, "tests", "data", "batch", "equations.docx"), src)
    ed.start()

    def batch(first=False, name_format=False, keep=False):
        dlg = bd.open_dialog(ed)
        if first:
            bd.options(ed, dlg, folder=out)
        bd.add(ed, dlg, src)
        bd.choose(ed, dlg, bd.SAVE_FORMAT, bd.save_format_items(ed), "QNF Document")
        ed.click(dlg, *(bd.NAME_FORMAT_RADIO if name_format else bd.DEFAULT_NAME_RADIO))
        if keep:
            ed.click(dlg, *bd.KEEP_EXISTING)
        return bd.convert(ed, dlg, out)

    names = ["sum", "equations_1", "equations_2", "equations_3"]

    log = batch(first=True)
    ed.check_equal(bd.counts(log), (2, 2), "first run: the document and the Word document")
    ed.check_equal(bd.word_counts(log), (3, 3), "first run: the three Word equations")
    ed.check(all(os.path.exists(os.path.join(out, n + ".qnf")) for n in names), "first run: every output")

    log = batch(name_format=True)
    ed.check_equal(bd.counts(log), (2, 2), "again with the name format, keep existing off: nothing lost")
    ed.check_equal(bd.word_counts(log), (3, 3), "again with the name format: every Word equation")
    for n in names:
        ed.check(any(re.fullmatch(re.escape(n) + r"-Converted-\d{3}\.qnf", f) for f in os.listdir(out)),
                 f"second run: {n} under a numbered name")
    ed.check("Kept: " in log, "second run: the Word pictures of the first run are kept, and the log says so")

    log = batch()
    ed.check_equal(bd.counts(log), (0, 2), "same names, keep existing off: nothing converted, all counted")
    ed.check_equal(bd.word_counts(log), (3, 0), "same names: every Word equation found, none converted")
    ed.check_equal(log.count("--Error: -48  (Duplicate Filename)"), 4, "every equation named in an error line")

    log = batch(keep=True)
    ed.check_equal(bd.counts(log), (2, 2), "keep existing on: all converted")
    ed.check_equal(bd.word_counts(log), (3, 3), "keep existing on: every Word equation")
    for n in names:
        ed.check(os.path.exists(os.path.join(out, n + " old 1.qnf")), f"{n}.qnf moved aside as '{n} old 1.qnf'")
    ed.check_equal(log.count("\n   Rename: "), 4, "each rename in the log")
